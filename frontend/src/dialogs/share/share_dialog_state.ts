// The share dialog's state and its one reducer: the token, the share with its link and settings,
// the tabs with their facts and difference, publishing, syncing and the overlays.
import type { PackShare, PublishProgress, ShareDiffEntry, ShareRepoInfo } from "../../api/commands.generated";
import type { GitHostId } from "./host_switch";
import { emptyParams, type SharePackParams } from "./share_params";
import type { ShareSelection } from "./share_selection";

export type TokenState = "unknown" | "yes" | "no";
export type ShareTab = "content" | "details" | "diff";
export type ShareOverlay = "sync" | "disconnect" | "relink" | null;

export const shareTabs: readonly ShareTab[] = ["content", "details", "diff"];

/** The repository facts the details tab shows. */
export type RepoFacts = Pick<ShareRepoInfo, "size_kb" | "file_count" | "private" | "pushed_at" | "stargazers" | "forks">;

export type DiffStatus = "added" | "modified" | "removed";

/** A changed file, of the three known kinds only. */
export type DiffEntry = Omit<ShareDiffEntry, "status"> & { status: DiffStatus };

export interface ShareState {
  share: PackShare | null;
  host: GitHostId;
  token: TokenState;
  tokenInput: string;
  remember: boolean;
  connecting: boolean;
  link: string;
  /** The shared pack has unpublished changes. */
  pending: boolean;
  /** The content editor's start, from the share's saved configuration. */
  initial: ShareSelection | null;
  configsLooked: boolean;
  tab: ShareTab;
  /** The last tab change went forwards: the tab slides in from the right. */
  forwards: boolean;
  params: SharePackParams;
  savedParams: SharePackParams;
  facts: RepoFacts | null;
  factsFailed: boolean;
  loadingFacts: boolean;
  diff: DiffEntry[] | null;
  diffFailed: boolean;
  loadingDiff: boolean;
  publishing: boolean;
  syncing: boolean;
  savingParams: boolean;
  relinking: boolean;
  progress: PublishProgress | null;
  /** Files a publish would embed, waiting on the user's word. */
  embedded: string[] | null;
  overlay: ShareOverlay;
  relinkAddress: string;
  advancedOpen: boolean;
}

/** The dialog's start: the share held and the difference kept from the last time. */
export function initialShareState(share: PackShare | null, cachedDiff: DiffEntry[] | null): ShareState {
  return {
    share,
    host: share?.provider ?? "github",
    token: "unknown",
    tokenInput: "",
    remember: true,
    connecting: false,
    link: "",
    pending: false,
    initial: null,
    configsLooked: false,
    tab: "content",
    forwards: true,
    params: emptyParams,
    savedParams: emptyParams,
    facts: null,
    factsFailed: false,
    loadingFacts: false,
    diff: cachedDiff,
    diffFailed: false,
    loadingDiff: false,
    publishing: false,
    syncing: false,
    savingParams: false,
    relinking: false,
    progress: null,
    embedded: null,
    overlay: null,
    relinkAddress: "",
    advancedOpen: false,
  };
}

/** The fields the user types or toggles. */
export type ShareInput = Partial<Pick<ShareState, "host" | "tokenInput" | "remember" | "params" | "overlay" | "relinkAddress" | "advancedOpen">>;

export type ShareAction =
  | { type: "input"; input: ShareInput }
  | { type: "tokenAsked" }
  | { type: "tokenRead"; present: boolean }
  | { type: "connecting"; on: boolean }
  | { type: "connected" }
  | { type: "keyExpired" }
  | { type: "initialRead"; initial: ShareSelection | null }
  | { type: "configsLooked" }
  | { type: "shareHeld"; share: PackShare | null }
  | { type: "linkRead"; link: string }
  | { type: "pendingRead"; pending: boolean }
  | { type: "paramsLoaded"; params: SharePackParams }
  | { type: "tabChosen"; tab: ShareTab }
  | { type: "factsLoading" }
  | { type: "factsRead"; facts: RepoFacts | null }
  | { type: "diffLoading" }
  | { type: "diffRead"; diff: DiffEntry[] }
  | { type: "diffFailed" }
  | { type: "publishStarted" }
  | { type: "publishNeedsConfirm"; embedded: string[] }
  | { type: "published" }
  | { type: "publishEnded" }
  | { type: "progress"; progress: PublishProgress }
  | { type: "embeddedDismissed" }
  | { type: "syncStarted" }
  | { type: "syncEnded" }
  | { type: "relinking"; on: boolean }
  | { type: "relinked" }
  | { type: "disconnected" }
  | { type: "savingParams"; on: boolean }
  | { type: "paramsSaved"; params: SharePackParams };

export function shareReducer(state: ShareState, action: ShareAction): ShareState {
  switch (action.type) {
    case "input":
      return { ...state, ...action.input };
    case "tokenAsked":
      return { ...state, token: "unknown" };
    case "tokenRead":
      return { ...state, token: action.present ? "yes" : "no" };
    case "connecting":
      return { ...state, connecting: action.on };
    case "connected":
      return { ...state, token: "yes", tokenInput: "" };
    case "keyExpired":
      return { ...state, token: "no", tokenInput: "" };
    case "initialRead":
      return { ...state, initial: action.initial };
    case "configsLooked":
      return { ...state, configsLooked: true };
    case "shareHeld":
      return { ...state, share: action.share };
    case "linkRead":
      return { ...state, link: action.link };
    case "pendingRead":
      return { ...state, pending: action.pending };
    case "paramsLoaded":
      return { ...state, params: action.params, savedParams: action.params };
    case "tabChosen":
      return { ...state, tab: action.tab, forwards: shareTabs.indexOf(action.tab) >= shareTabs.indexOf(state.tab) };
    case "factsLoading":
      return { ...state, loadingFacts: true };
    case "factsRead":
      return { ...state, facts: action.facts, factsFailed: action.facts === null, loadingFacts: false };
    case "diffLoading":
      return { ...state, loadingDiff: true };
    case "diffRead":
      return { ...state, diff: action.diff, diffFailed: false, loadingDiff: false };
    case "diffFailed":
      return { ...state, diffFailed: true, loadingDiff: false };
    case "publishStarted":
      return { ...state, embedded: null, progress: null, publishing: true };
    case "publishNeedsConfirm":
      return { ...state, embedded: action.embedded };
    case "published":
      // Everything published: nothing pending, and the facts and difference are asked afresh.
      return { ...state, pending: false, facts: null, factsFailed: false, diff: [] };
    case "publishEnded":
      return { ...state, publishing: false, progress: null };
    case "progress":
      return { ...state, progress: action.progress };
    case "embeddedDismissed":
      return { ...state, embedded: null };
    case "syncStarted":
      return { ...state, overlay: null, syncing: true };
    case "syncEnded":
      return { ...state, syncing: false };
    case "relinking":
      return { ...state, relinking: action.on };
    case "relinked":
      return { ...state, overlay: null, relinkAddress: "" };
    case "disconnected":
      return { ...state, share: null, link: "" };
    case "savingParams":
      return { ...state, savingParams: action.on };
    case "paramsSaved":
      return { ...state, savedParams: action.params, diff: null };
  }
}
