// The root: owns the state that more than one view needs, loads it at start-up, keeps it current
// from the back end's events, keeps the views that cannot be shown out of sight, and lays out the
// window's regions with the dialogs, the toasts and the tooltips above them.
import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import * as api from "./api";
import { AccountButton } from "./chrome/account_menu";
import { Sidebar } from "./chrome/sidebar";
import { hasIntroduction, isIntroShown, markIntroShown } from "./store/intro_marks";
import { TitleBar } from "./chrome/title_bar";
import { useFocusBase } from "./components/focus_layer";
import { ToastStack } from "./components/toasts";
import { TooltipLayer } from "./components/widgets";
import { LanguageProvider } from "./i18n";
import { createRootActions } from "./store/actions";
import { autoUpdate } from "./root/auto_update";
import { createCommandContext } from "./store/command_context";
import { overrideAccount, selectedInstance, skinsAvailable } from "./store/derived";
import { dialogOpen, onboardingShown } from "./root/dialog_flags";
import { subscribeRootEvents } from "./root/events";
import { loadFirstScreenFonts } from "./root/first_screen_fonts";
import { applyFirstStartMark } from "./root/first_start";
import { cacheableImages } from "./root/image_rules";
import { MainArea } from "./root/main_area";
import { onFirstUse } from "./root/on_first_use";
import { followOutsideRequests } from "./root/outside";
import { followFeedPolls, type FeedPolls } from "./store/polls";
import { prefetchWhenIdle } from "./root/prefetch";
import { followProgressToasts } from "./root/progress_toasts";
import { RootDialogs } from "./root/root_dialogs";
import { currentAccount, firstNotFeatured } from "./store/selection";
import { loadStartup } from "./root/startup";
import { createRootStore } from "./store/state";
import { rootTranslator, shownLocale, shownPseudo } from "./store/texts";
import { guardView } from "./root/view_guards";
import { needsInstance } from "./store/views";
import { applyAccent, applyAppearance } from "./theme/appearance";

export type { RootState } from "./store/state";

const ignore = () => undefined;

// How long the window may stay empty while the start-up load is answered; a slower back end gets
// the frame without its data first.
const kFirstScreenWaitMs = 500;

// The advanced layout's instance rail brings the instance library's cards: fetched when first shown.
const RootInstanceRail = onFirstUse(async () => (await import("./chrome/instance_rail")).RootInstanceRail);

/** The store, the actions and the command context: made once, for the root's whole life. */
function useRoot() {
  const [root] = useState(() => {
    const store = createRootStore();
    const actions = createRootActions(store);
    return { store, actions, context: createCommandContext(store, actions), text: rootTranslator(store) };
  });
  return root;
}

export function App() {
  // Outside the shell (a plain browser) the same layout shows, but nothing is loaded or called.
  const inShell = useMemo(() => api.isDesktopShell(), []);
  const { store, actions, context, text } = useRoot();
  const state = useSyncExternalStore(store.subscribe, store.get);
  const { patch } = store;
  const [polls, setPolls] = useState<FeedPolls | null>(null);
  // The window's regions lie under every dialog: inert while one is open.
  const baseRef = useFocusBase();

  // Nothing is drawn until the start-up load has answered (or a short wait has passed), so the
  // first screen that paints is the one with the player's data, not an empty frame before it.
  const [drawn, setDrawn] = useState(!inShell);

  // Start-up, once.
  useEffect(() => {
    if (!inShell) return;
    let gone = false;
    let waited = 0;
    const waiting = new Promise<void>((resolve) => {
      waited = window.setTimeout(resolve, kFirstScreenWaitMs);
    });
    void waiting.then(() => {
      if (!gone) setDrawn(true);
    });
    applyFirstStartMark();
    // The faces load alongside the data; neither holds the window empty past the wait.
    const fonts = Promise.race([loadFirstScreenFonts(), waiting]);
    void loadStartup(api).then(async (outcome) => {
      await fonts;
      if (gone) return;
      window.clearTimeout(waited);
      setDrawn(true);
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
      void autoUpdate(store, text);
    });
    return () => {
      gone = true;
      window.clearTimeout(waited);
    };
  }, [inShell, store, patch, text]);

  // The back end's events, the feeds, the background toasts and the requests from outside.
  useEffect(() => {
    if (!inShell) return;
    const endEvents = subscribeRootEvents({ store, actions, text });
    const feeds = followFeedPolls(store);
    setPolls(feeds);
    const endToasts = followProgressToasts(store, actions, text);
    const endOutside = followOutsideRequests(store, actions, context);
    return () => {
      endEvents();
      feeds.dispose();
      setPolls(null);
      endToasts();
      endOutside();
    };
  }, [inShell, store, actions, context, text]);

  // The skin viewer's script is fetched ahead of need, while the page is idle.
  useEffect(() => prefetchWhenIdle(() => import("skinview3d")), []);

  // The selected instance's modpack status; an answer for an earlier selection is dropped.
  const { selectedId, instances, accounts, settings, contentVersion, statusRequest } = state;
  useEffect(() => {
    if (!inShell || selectedId === null) return;
    api
      .modpackStatus(selectedId)
      .then((status) => {
        if (store.get().selectedId === selectedId) patch({ modStatus: status });
      })
      .catch(ignore);
  }, [inShell, selectedId, statusRequest, store, patch]);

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
  const schematicsTicket = useRef(0);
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
    if (next !== null) actions.selectInstance(next);
    else patch({ selectedId: null });
  }, [settings, selectedId, instances, actions, patch]);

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

  // The view's one-time introduction. Read from the store: a guard may just have moved the view.
  // The onboarding holds it back; its end lets the current view's introduction show.
  const { tabIntroView, onboardingOpen } = state;
  useEffect(() => {
    const current = store.get();
    if (current.tabIntroView !== null && current.tabIntroView !== current.view) {
      // Leaving the view hides its introduction for good.
      patch({ tabIntroView: null });
    }
    const shown = current.view;
    const held = current.settings;
    if (held === null || current.tabIntroView === shown || onboardingShown(current)) return;
    if (shown === "global-files" && held.global_files_enabled !== true) return;
    if (needsInstance(shown) && current.selectedId === null) return;
    if (!hasIntroduction(shown) || isIntroShown(shown)) return;
    // Marked when shown, so that it shows once even when it is never dismissed.
    markIntroShown(shown);
    patch({ tabIntroView: shown });
  }, [settings, view, selectedId, tabIntroView, onboardingOpen, store, patch]);

  // Keyboard, for the root's lifetime: Ctrl+K or Cmd+K toggles the palette everywhere; Escape
  // on the play view with no dialog open goes to the instance library. Both decide on the
  // newest state, as updated by every earlier key.
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "k") {
        event.preventDefault();
        patch((current) => ({ paletteOpen: !current.paletteOpen }));
      } else if (event.key === "Escape") {
        const current = store.get();
        if (current.view !== "play" || dialogOpen(current)) return;
        actions.nav("instances");
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [store, actions, patch]);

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

  const selected = selectedInstance(state);
  const override = overrideAccount(state);
  const advancedMode = settings?.advanced_mode === true;

  if (!drawn) return null;
  return (
    <LanguageProvider locale={shownLocale(settings)} pseudo={shownPseudo(settings)}>
      <div ref={baseRef} className="app-shell">
        <TitleBar />
        <div className="app-body">
          <Sidebar
            view={view}
            running={state.runningIds.size > 0}
            activeName={selected?.name ?? null}
            hasInstance={selectedId !== null}
            skinsAvailable={skinsAvailable(state)}
            schematicsAvailable={schematicsAvailable}
            globalFilesAvailable={settings?.global_files_enabled === true}
            advancedMode={advancedMode}
            onChange={actions.nav}
            onStop={actions.stop}
            onViewLogs={actions.openLogViewer}
            onActiveClick={() => {
              if (selectedId !== null) actions.openInstanceSettings(selectedId, false);
            }}
            onOpenPalette={() => patch({ paletteOpen: true })}
            onShowAbout={() => patch({ aboutOpen: true })}
            onAddInstance={() => patch({ addInstanceOpen: true })}
            rail={advancedMode ? <RootInstanceRail state={state} store={store} actions={actions} /> : undefined}
            footer={
              <AccountButton
                store={accounts}
                avatarVersion={state.avatarVersion}
                activeId={override?.id ?? null}
                overridden={override !== null}
                recheckSignal={state.recheckSignal}
                onSelect={actions.selectAccount}
                onRemove={actions.removeAccount}
                onMicrosoftLogin={actions.startMsLogin}
                onAddOffline={actions.addOfflineAccount}
              />
            }
          />
          <MainArea store={store} hand={{ state, actions, embedded: advancedMode, polls }} />
        </div>
      </div>
      <RootDialogs state={state} store={store} actions={actions} context={context} />
      <ToastStack />
      <TooltipLayer />
    </LanguageProvider>
  );
}
