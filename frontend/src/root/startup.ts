// The root's start-up load and the decisions taken from it.
import type { AccountStore, FeaturedPack, Instance, LauncherSettings } from "../api/types";
import { loadLocale } from "../i18n";
import { readStored } from "../storage";
import { initialSelection } from "../store/selection";
import type { Changelog } from "../store/state";
import { shownLocale } from "../store/texts";

export interface StartupApi {
  getInstances(): Promise<Instance[]>;
  getSettings(): Promise<LauncherSettings>;
  getAccounts(): Promise<AccountStore>;
  getRunning(): Promise<string[]>;
  appVersion(): Promise<string>;
  featuredPacks(): Promise<FeaturedPack[]>;
}

export interface StartupState {
  instances: Instance[];
  settings: LauncherSettings;
  accounts: AccountStore;
  runningIds: string[];
  appVersion: string | null;
  featured: FeaturedPack[];
  selectedId: string | null;
  changelog: Changelog | null;
  /** The settings changed (a new `last_version`) and are to be saved. */
  saveSettings: boolean;
  openOnboarding: boolean;
}

export type StartupOutcome = { ok: true; state: StartupState } | { ok: false; error: string };

/**
 * A new application version opens its changelog when an earlier version was recorded (none
 * recorded means a fresh installation), and is recorded in the settings either way.
 */
export function versionChange(
  version: string | null,
  settings: LauncherSettings,
): { changelog: Changelog | null; settings: LauncherSettings | null } {
  if (version === null || version === settings.last_version) return { changelog: null, settings: null };
  const previous = settings.last_version;
  const hadVersion = (previous ?? "").trim() !== "";
  return {
    changelog: hadVersion ? { version, updated: true } : null,
    settings: { ...settings, last_version: version },
  };
}

/** The onboarding opens on a start without the finished mark and without any account. */
export function shouldOpenOnboarding(accounts: AccountStore): boolean {
  return readStored("lx-onboarded") === null && accounts.accounts.length === 0;
}

/** The six loads in parallel; the version and the featured packs are optional. */
export async function loadStartup(api: StartupApi): Promise<StartupOutcome> {
  let loaded;
  try {
    loaded = await Promise.all([
      api.getInstances(),
      // The settings' language is fetched with them, so that the first screen shows in it.
      api.getSettings().then(async (settings) => {
        await loadLocale(shownLocale(settings)).catch(() => undefined);
        return settings;
      }),
      api.getAccounts(),
      api.getRunning(),
      api.appVersion().catch(() => null),
      api.featuredPacks().catch(() => [] as FeaturedPack[]),
    ]);
  } catch (failure) {
    return { ok: false, error: String(failure) };
  }
  const [instances, storedSettings, accounts, running, version, featured] = loaded;
  const change = versionChange(version, storedSettings);
  return {
    ok: true,
    state: {
      instances,
      settings: change.settings ?? storedSettings,
      accounts,
      runningIds: running,
      appVersion: version,
      featured,
      selectedId: initialSelection(instances, storedSettings),
      changelog: change.changelog,
      saveSettings: change.settings !== null,
      openOnboarding: shouldOpenOnboarding(accounts),
    },
  };
}
