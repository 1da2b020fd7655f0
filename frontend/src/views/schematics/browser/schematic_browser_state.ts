// The browser's state and its one reducer: the provider shown and its home lists, the search text
// and filters, the detail open, the format choice, the watcher and the busy flag.
import type { SchematicsStatus } from "../../../api/types";
import type { FileTypeDialogProps } from "../file_type_dialog";
import type { InstalledSchematic } from "../schematic_rules";
import type { HomeLists, ProviderEntry, SchematicHit } from "./browser_types";
import type { WatchTarget } from "./use_download_watcher";
import { defaultProvider, installedToHit, offeredProvider, readProviders } from "./schematic_browser_rules";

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
export function initialBrowserState(support: SchematicsStatus, initial: InstalledSchematic | null): BrowserState {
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
