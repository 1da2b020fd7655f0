// The root's state, held in one store outside React: handlers registered once (events, polls,
// the command context) read and change the newest state at once, and the root draws from it.
import type {
  AccountStore,
  FeaturedPack,
  Instance,
  InstanceProgress,
  LauncherSettings,
  ModpackStatus,
  NewsItem,
  PlayerCount,
  QuickPlay,
} from "../api/types";
import type { PackwizShare } from "../api/commands.generated";
import type { PickerGroup } from "../components/flavor_picker/flavor_rules";
import type { LogUpload, MsLoginState } from "./dialog_states";
import type { PlainErrorContext } from "../api/plain_error";
import type { ViewId } from "./views";

/** The changelog to show: the version's, opened by a version change since the last start or on request. */
export interface Changelog {
  version: string;
  /** Opened because the version changed since the last start. */
  updated: boolean;
}

/** The flavor dialog before a first launch: still checking, or the groups to choose from. */
export interface FlavorPrompt {
  instanceId: string;
  quickPlay: QuickPlay | null;
  groups: "loading" | PickerGroup[];
}

/**
 * A game run as the root saw it: `startedAt` in ms since the epoch (null when its start was not
 * seen); `exitCode` once it crashed with one; `stopped` once the player asked Stop of it, which
 * ends the game with code 1 and is no crash.
 */
export interface GameRun {
  startedAt: number | null;
  exitCode: number | null;
  stopped: boolean;
}

export interface RootState {
  view: ViewId;
  instances: Instance[];
  selectedId: string | null;
  settingsInstanceId: string | null;
  settings: LauncherSettings | null;
  featured: FeaturedPack[];
  accounts: AccountStore;
  runningIds: ReadonlySet<string>;
  workingIds: ReadonlySet<string>;
  maintainingIds: ReadonlySet<string>;
  progress: ReadonlyMap<string, InstanceProgress>;
  installingId: string | null;
  installing: boolean;
  modStatus: ModpackStatus | null;
  /** Raised to ask for the selected instance's modpack status again. */
  statusRequest: number;
  appVersion: string | null;
  error: string | null;
  errorExpanded: boolean;
  /** What the banner's failure is about when that is not the selected instance (a failed new pack). */
  errorAbout: PlainErrorContext | null;
  msLogin: MsLoginState | null;
  recheckSignal: number;
  avatarVersion: number;
  recencyVersion: number;
  contentVersion: number;
  schematicsAvailable: boolean;
  players: PlayerCount | null;
  playersError: boolean;
  news: NewsItem | null;
  newsError: boolean;
  logViewer: { live: boolean } | null;
  /** Each instance's last run of this session: when it started, how it ended (a crash's code, or stopped). */
  runs: ReadonlyMap<string, GameRun>;
  uploading: boolean;
  upload: LogUpload | null;
  changelog: Changelog | null;
  restartVersion: string | null;
  aboutOpen: boolean;
  paletteOpen: boolean;
  onboardingOpen: boolean;
  allInstancesOpen: boolean;
  addInstanceOpen: boolean;
  importOnly: boolean;
  initialImportFile: string | null;
  /** A resolved share (link or share file) that the add-instance dialog offers. */
  initialPackwiz: PackwizShare | null;
  flavorPrompt: FlavorPrompt | null;
  overrideConfirm: { instance: Instance; accountId: string } | null;
  tabIntroView: ViewId | null;
  /** The pack export dialog: its instance, and the saved configuration to open on. */
  packExport: { instanceId: string; configId: string | null } | null;
  /** The share dialog: its instance, and how often the share changed while it is open. */
  shareDialog: { instanceId: string; changes: number } | null;
}

export const initialRootState: RootState = {
  view: "play",
  instances: [],
  selectedId: null,
  settingsInstanceId: null,
  settings: null,
  featured: [],
  accounts: { accounts: [], selected: null },
  runningIds: new Set(),
  workingIds: new Set(),
  maintainingIds: new Set(),
  progress: new Map(),
  installingId: null,
  installing: false,
  modStatus: null,
  statusRequest: 0,
  appVersion: null,
  error: null,
  errorExpanded: false,
  errorAbout: null,
  msLogin: null,
  recheckSignal: 0,
  avatarVersion: 0,
  recencyVersion: 0,
  contentVersion: 0,
  schematicsAvailable: false,
  players: null,
  playersError: false,
  news: null,
  newsError: false,
  logViewer: null,
  runs: new Map(),
  uploading: false,
  upload: null,
  changelog: null,
  restartVersion: null,
  aboutOpen: false,
  paletteOpen: false,
  onboardingOpen: false,
  allInstancesOpen: false,
  addInstanceOpen: false,
  importOnly: false,
  initialImportFile: null,
  initialPackwiz: null,
  flavorPrompt: null,
  overrideConfirm: null,
  tabIntroView: null,
  packExport: null,
  shareDialog: null,
};

export type RootChange = Partial<RootState> | ((state: RootState) => Partial<RootState>);

/** Kept beside the state and never drawn: the running new-pack install. */
export interface InstallRefs {
  /** The id from `pack://started`, until `pack://done`. */
  currentInstallId: string | null;
  /**
   * Of that install, until `pack://done`: the pack's name from `pack://started` (a failure names
   * it even when the half-made instance never reached the list) and the instance selected before
   * it, which a failure selects again.
   */
  installStart?: { name: string | null; selectedBefore: string | null };
  /** That install was cancelled from its progress toast (its half-made instance goes). */
  cancelFromToast: boolean;
  /** Instances whose missing pack files are being downloaded again: their status tells the outcome. */
  retrying: Set<string>;
}

export interface RootStore {
  get(): RootState;
  patch(change: RootChange): void;
  subscribe(listener: () => void): () => void;
  refs: InstallRefs;
}

export function createRootStore(start: RootState = initialRootState): RootStore {
  let state = start;
  const listeners = new Set<() => void>();
  return {
    get: () => state,
    patch(change) {
      const next = typeof change === "function" ? change(state) : change;
      state = { ...state, ...next };
      for (const listener of [...listeners]) listener();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    refs: { currentInstallId: null, cancelFromToast: false, retrying: new Set() },
  };
}

// Sets and maps are replaced, never changed in place; a change that changes nothing keeps them.

export function withId(set: ReadonlySet<string>, id: string): ReadonlySet<string> {
  return set.has(id) ? set : new Set([...set, id]);
}

export function withoutId(set: ReadonlySet<string>, id: string): ReadonlySet<string> {
  if (!set.has(id)) return set;
  const next = new Set(set);
  next.delete(id);
  return next;
}

export function withEntry<T>(map: ReadonlyMap<string, T>, id: string, value: T): ReadonlyMap<string, T> {
  return new Map([...map, [id, value]]);
}

export function withoutEntry<T>(map: ReadonlyMap<string, T>, id: string): ReadonlyMap<string, T> {
  if (!map.has(id)) return map;
  const next = new Map(map);
  next.delete(id);
  return next;
}
