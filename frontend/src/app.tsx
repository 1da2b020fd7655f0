// The root: owns the state that more than one view needs, loads it at start-up, keeps the views
// that cannot be shown out of sight, and lays out the window's regions.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import * as api from "./api";
import type { AccountStore, FeaturedPack, Instance, LauncherSettings, ModpackStatus } from "./api/types";
import { ErrorBanner } from "./root/error_banner";
import { applyFirstStartMark } from "./root/first_start";
import { cacheableImages } from "./root/image_values";
import { prefetchWhenIdle } from "./root/prefetch";
import { currentAccount, firstNotFeatured, recordLastClicked } from "./root/selection";
import { loadStartup, type Changelog } from "./root/startup";
import { guardView } from "./root/view_guards";
import type { ViewId } from "./root/views";
import { applyAccent, applyAppearance } from "./theme/appearance";

export interface RootState {
  view: ViewId;
  instances: Instance[];
  selectedId: string | null;
  settings: LauncherSettings | null;
  featured: FeaturedPack[];
  accounts: AccountStore;
  runningIds: ReadonlySet<string>;
  modStatus: ModpackStatus | null;
  appVersion: string | null;
  error: string | null;
  errorExpanded: boolean;
  recencyVersion: number;
  contentVersion: number;
  schematicsAvailable: boolean;
  changelog: Changelog | null;
  onboardingOpen: boolean;
  paletteOpen: boolean;
  allInstancesOpen: boolean;
  addInstanceOpen: boolean;
  aboutOpen: boolean;
  restartVersion: string | null;
}

const initialState: RootState = {
  view: "play",
  instances: [],
  selectedId: null,
  settings: null,
  featured: [],
  accounts: { accounts: [], selected: null },
  runningIds: new Set(),
  modStatus: null,
  appVersion: null,
  error: null,
  errorExpanded: false,
  recencyVersion: 0,
  contentVersion: 0,
  schematicsAvailable: false,
  changelog: null,
  onboardingOpen: false,
  paletteOpen: false,
  allInstancesOpen: false,
  addInstanceOpen: false,
  aboutOpen: false,
  restartVersion: null,
};

const ignore = () => undefined;

/** Any dialog that Escape closes itself, so that it does not also leave the play view. */
function dialogOpen(state: RootState): boolean {
  return (
    state.addInstanceOpen ||
    state.changelog !== null ||
    state.restartVersion !== null ||
    state.aboutOpen ||
    state.onboardingOpen ||
    state.paletteOpen ||
    state.allInstancesOpen
  );
}

export function App() {
  // Outside the shell (a plain browser) the same layout shows, but nothing is loaded or called.
  const inShell = useMemo(() => api.isDesktopShell(), []);
  const [state, setState] = useState<RootState>(initialState);
  const [statusRequest, setStatusRequest] = useState(0);
  // Handlers registered once read the newest state through this.
  const latest = useRef(state);
  latest.current = state;
  const schematicsTicket = useRef(0);

  const patch = useCallback((change: Partial<RootState> | ((state: RootState) => Partial<RootState>)) => {
    setState((current) => ({ ...current, ...(typeof change === "function" ? change(current) : change) }));
  }, []);

  const selectInstance = useCallback(
    (id: string) => {
      patch((current) => ({
        selectedId: id,
        recencyVersion: current.recencyVersion + 1,
        modStatus: null,
        // Held without a save: the back end records the selection itself.
        settings: current.settings ? { ...current.settings, selected_instance: id } : null,
      }));
      recordLastClicked(id);
      api.setActiveInstance(id).catch(ignore);
      setStatusRequest((count) => count + 1);
    },
    [patch],
  );

  // Start-up, once.
  useEffect(() => {
    if (!inShell) return;
    let gone = false;
    applyFirstStartMark();
    void loadStartup(api).then((outcome) => {
      if (gone) return;
      if (!outcome.ok) {
        patch({ error: outcome.error });
        return;
      }
      const loaded = outcome.state;
      if (loaded.saveSettings) api.saveSettings(loaded.settings).catch(ignore);
      patch({
        instances: loaded.instances,
        accounts: loaded.accounts,
        appVersion: loaded.appVersion,
        featured: loaded.featured,
        selectedId: loaded.selectedId,
        runningIds: new Set(loaded.runningIds),
        changelog: loaded.changelog,
        settings: loaded.settings,
        onboardingOpen: loaded.openOnboarding,
      });
    });
    return () => {
      gone = true;
    };
  }, [inShell, patch]);

  // The skin viewer's script is fetched ahead of need, while the page is idle.
  useEffect(() => prefetchWhenIdle(() => import("skinview3d")), []);

  // The selected instance's modpack status; an answer for an earlier selection is dropped.
  const { selectedId, instances, accounts, settings, contentVersion } = state;
  useEffect(() => {
    if (!inShell || selectedId === null) return;
    api
      .modpackStatus(selectedId)
      .then((status) => {
        if (latest.current.selectedId === selectedId) patch({ modStatus: status });
      })
      .catch(ignore);
  }, [inShell, selectedId, statusRequest, patch]);

  // The instances' pictures go to the image cache in one call per change of the list.
  useEffect(() => {
    if (!inShell || instances.length === 0) return;
    const values = cacheableImages(instances);
    if (values.length > 0) api.cacheImages(values).catch(ignore);
  }, [inShell, instances]);

  // The current account's face texture, when none is known yet.
  useEffect(() => {
    const account = currentAccount(accounts);
    if (!inShell || !account || api.getFaceTexture(account.id)) return;
    api
      .skinProfile(account.id)
      .then((profile) => {
        if (profile?.skin_url) api.setFaceTexture(account.id, profile.skin_url);
      })
      .catch(ignore);
  }, [inShell, accounts]);

  // Whether the selected instance offers schematics; only the newest answer counts.
  useEffect(() => {
    if (!inShell) return;
    const ticket = ++schematicsTicket.current;
    const settle = (available: boolean) => {
      if (ticket === schematicsTicket.current) patch({ schematicsAvailable: available });
    };
    if (selectedId === null) {
      settle(false);
      return;
    }
    api
      .schematicsStatus(selectedId)
      .then((status) => settle(status?.enabled === true))
      .catch(() => settle(false));
  }, [inShell, selectedId, instances, contentVersion, patch]);

  // Featured packs switched off: a featured selection moves to the first other instance.
  useEffect(() => {
    if (settings?.show_featured !== false) return;
    const selected = instances.find((instance) => instance.id === selectedId);
    if (!selected?.featured) return;
    const next = firstNotFeatured(instances);
    if (next !== null) selectInstance(next);
    else patch({ selectedId: null });
  }, [settings, selectedId, instances, selectInstance, patch]);

  // View guards, once settings are loaded.
  const { view, schematicsAvailable } = state;
  useEffect(() => {
    if (settings === null) return;
    const outcome = guardView({
      view,
      hasSelection: selectedId !== null,
      advancedMode: settings.advanced_mode === true,
      skinsAvailable: currentAccount(accounts)?.kind === "microsoft",
      schematicsAvailable,
      globalFilesEnabled: settings.global_files_enabled === true,
    });
    if (outcome.view !== view) patch({ view: outcome.view });
    if (outcome.openAllInstances) patch({ allInstancesOpen: true });
  }, [settings, selectedId, view, accounts, schematicsAvailable, patch]);

  // Keyboard, for the root's lifetime: Ctrl+K or Cmd+K toggles the palette everywhere; Escape
  // on the play view with nothing open goes to the instance library. Both decide on the state
  // as updated by every earlier key, not on the last one drawn.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "k") {
        event.preventDefault();
        patch((current) => ({ paletteOpen: !current.paletteOpen }));
      } else if (event.key === "Escape") {
        setState((current) => {
          if (current.view !== "play" || dialogOpen(current)) return current;
          return current.settings?.advanced_mode === true
            ? { ...current, allInstancesOpen: true }
            : { ...current, view: "instances" };
        });
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [patch]);

  // The look follows the settings ("system" while they are not loaded).
  const theme = settings?.theme ?? null;
  const reduceMotion = settings?.reduce_motion === true;
  const highContrast = settings?.high_contrast === true;
  const accent = settings?.accent_color ?? null;
  useEffect(
    () => applyAppearance(document.documentElement, { theme, reduceMotion, highContrast }),
    [theme, reduceMotion, highContrast],
  );
  useEffect(() => applyAccent(document.documentElement, accent), [accent]);

  return (
    <div className="app-shell">
      <header className="title-bar" />
      <div className="app-body">
        <nav className="sidebar" />
        <main className="main-area" data-view={state.view}>
          {state.error !== null && (
            <ErrorBanner
              text={state.error}
              expanded={state.errorExpanded}
              onToggle={() => patch((current) => ({ errorExpanded: !current.errorExpanded }))}
              onClose={() => patch({ error: null, errorExpanded: false })}
            />
          )}
        </main>
      </div>
    </div>
  );
}
