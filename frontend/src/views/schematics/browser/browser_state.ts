// The browser's state and the decisions on it: the provider shown and its home lists, the search
// text and filters, the detail open, the format choice, the watcher and the busy flag. A reducer
// and plain functions, so that a table can walk them.
import type { FileTypeDialogProps } from "../file_type_dialog";
import { targetFormats } from "../formats";
import type { InstalledSchematic } from "../schematic_rules";
import { cardToHit, defaultProvider, installedCopy, installedToHit, offeredProvider, readProviders } from "./browser_rules";
import type { ProviderEntry, SchematicCard, SchematicDetail, SchematicHit } from "./browser_types";
import type { WatchTarget } from "./download_watcher";

export interface HomeLists {
  provider: string;
  trending: SchematicHit[];
  latest: SchematicHit[];
  highest: SchematicHit[];
  /** The lists could not be loaded: nothing turns in their place. */
  failed?: boolean;
}

export interface BrowserState {
  providers: ProviderEntry[];
  provider: string;
  query: string;
  theme: string;
  size: string;
  home: HomeLists | null;
  detail: SchematicHit | null;
  choice: FileTypeDialogProps | null;
  watch: WatchTarget | null;
  busy: boolean;
}

/** Opening on an installed schematic shows its page alone, on its own provider when offered. */
export function initialBrowserState(support: unknown, initial: InstalledSchematic | null): BrowserState {
  const initialHit = initial?.project_id ? installedToHit(initial) : null;
  const providers = readProviders(support);
  return {
    providers,
    provider: offeredProvider(initialHit?.source ?? defaultProvider, providers),
    query: "",
    theme: "",
    size: "",
    home: null,
    detail: initialHit,
    choice: null,
    watch: null,
    busy: false,
  };
}

export type BrowserAction =
  | { type: "providersRead"; providers: ProviderEntry[] }
  | { type: "providerSwitched"; provider: string }
  | { type: "homeRead"; home: HomeLists }
  | { type: "query"; query: string }
  | { type: "theme"; theme: string }
  | { type: "size"; size: string }
  | { type: "detail"; detail: SchematicHit | null }
  | { type: "choice"; choice: FileTypeDialogProps | null }
  | { type: "watch"; watch: WatchTarget | null }
  | { type: "busy"; busy: boolean };

export function browserReducer(state: BrowserState, action: BrowserAction): BrowserState {
  switch (action.type) {
    case "providersRead":
      return { ...state, providers: action.providers, provider: offeredProvider(state.provider, action.providers) };
    case "providerSwitched":
      // Another provider starts afresh: its own search, filters and home lists.
      if (action.provider === state.provider) return state;
      return { ...state, provider: action.provider, detail: null, query: "", theme: "", size: "", home: null };
    case "homeRead":
      return { ...state, home: action.home };
    case "query":
      return { ...state, query: action.query };
    case "theme":
      return { ...state, theme: action.theme };
    case "size":
      return { ...state, size: action.size };
    case "detail":
      return { ...state, detail: action.detail };
    case "choice":
      return { ...state, choice: action.choice };
    case "watch":
      return { ...state, watch: action.watch };
    case "busy":
      return { ...state, busy: action.busy };
  }
}

export const hasProviderList = (support: unknown) =>
  support !== null && typeof support === "object" && "providers" in support && Array.isArray(support.providers);

/** The named cards of an answer as result rows of this provider. */
export const cards = (value: unknown, provider: string): SchematicHit[] =>
  Array.isArray(value)
    ? value
        .filter((card): card is SchematicCard => card !== null && typeof card === "object" && typeof card.name === "string")
        .map((card) => cardToHit(card, provider))
    : [];

export function homeOf(answer: unknown, provider: string): HomeLists {
  const record = (answer ?? {}) as Record<string, unknown>;
  return { provider, trending: cards(record.trending, provider), latest: cards(record.latest, provider), highest: cards(record.highest, provider) };
}

export const failedHome = (provider: string): HomeLists => ({ provider, trending: [], latest: [], highest: [], failed: true });

/** The provider's home lists: asked for, shown, or failed and stepped aside. */
export function homeShown(home: HomeLists | null, provider: string): "loading" | "shown" | "failed" {
  if (home === null || home.provider !== provider) return "loading";
  return home.failed === true ? "failed" : "shown";
}

/** The home lists are asked for on the search's home, once per provider, never for a single page. */
export const needsHome = (homeMode: boolean, single: boolean, home: HomeLists | null, provider: string) =>
  homeMode && !single && !(home && home.provider === provider);

/** The provider a hit comes from, or the one shown when that one is not offered. */
export const sourceOf = (providers: readonly ProviderEntry[], hit: SchematicHit, shown: ProviderEntry | null) =>
  providers.find((candidate) => candidate.id === hit.source) ?? shown;

/** The formats worth offering for a hit: one downloads at once, several ask the user. */
export const downloadTargets = (source: ProviderEntry | null, served: string[]) => targetFormats(source?.formats ?? [], served);

/** A quick add from a row: the formats the row names, else all the provider accepts. */
export function quickFormats(hit: SchematicHit, source: ProviderEntry | null) {
  const accepted = source?.formats ?? [];
  return { served: hit.formats.length > 0 ? hit.formats : accepted, native: hit.formats };
}

/** An add from the detail page: the loaded detail's formats over the row's. */
export function detailFormats(hit: SchematicHit, loaded: SchematicDetail | null, source: ProviderEntry | null) {
  const served = loaded?.formats?.length ? loaded.formats : hit.formats;
  return { served, native: served.length > 0 ? served : (source?.native_formats ?? []) };
}

/** The installed copy the detail shows: the one opened on, or the one of this provider and id. */
export function shownCopy(
  detail: SchematicHit | null,
  single: boolean,
  initial: InstalledSchematic | null,
  installed: readonly InstalledSchematic[],
): InstalledSchematic | null {
  if (!detail) return null;
  return single ? initial : (installedCopy(installed, detail.source, detail.project_id) ?? null);
}
