// The skin library's state and its one reducer: the account's library and profile as loaded, the
// default skins, the editor with the uploads waiting for it, and the page's open sections.
import type { AccountPresets, CachedAccount, DefaultSection, SkinPreset, ProfileLook } from "./skin_data";
import type { EditorTarget } from "./skin_editor";
import type { Seed } from "./skin_files";

export interface SkinLibraryState {
  library: AccountPresets | null;
  profile: ProfileLook | null;
  sections: DefaultSection[];
  error: string | null;
  /** A preset is being applied. */
  busy: boolean;
  presetsOpen: boolean;
  /** The default-skin sections closed, by index. */
  collapsed: ReadonlySet<number>;
  editor: EditorTarget | null;
  /** Uploads waiting for the editor: the next opens when the one shown closes. */
  queue: Seed[];
  dragging: boolean;
}

export type SkinLibraryAction =
  | { type: "libraryLoaded"; library: AccountPresets }
  | { type: "profileLoaded"; profile: ProfileLook }
  | { type: "sectionsLoaded"; sections: DefaultSection[] }
  | { type: "failed"; text: string }
  | { type: "busy"; busy: boolean }
  | { type: "applied"; id: string }
  | { type: "presetsToggled" }
  | { type: "sectionToggled"; index: number }
  /** The first seed opens in the editor, the others wait. */
  | { type: "seedsOpened"; seeds: Seed[] }
  | { type: "presetOpened"; preset: SkinPreset }
  | { type: "seedOpened"; seed: Seed }
  | { type: "queueCleared" }
  | { type: "editorClosed" }
  | { type: "dragging"; dragging: boolean };

/** What the page shows at once: the account's answers from earlier in the run, while it reloads. */
export function initialSkinLibrary({ library, profile }: CachedAccount): SkinLibraryState {
  return {
    library,
    profile,
    sections: [],
    error: null,
    busy: false,
    presetsOpen: true,
    collapsed: new Set(),
    editor: null,
    queue: [],
    dragging: false,
  };
}

export function skinLibraryReducer(state: SkinLibraryState, action: SkinLibraryAction): SkinLibraryState {
  switch (action.type) {
    case "libraryLoaded":
      return { ...state, library: action.library };
    case "profileLoaded":
      return { ...state, profile: action.profile };
    case "sectionsLoaded":
      return { ...state, sections: action.sections };
    case "failed":
      return { ...state, error: action.text };
    case "busy":
      return { ...state, busy: action.busy };
    case "applied":
      return state.library ? { ...state, library: { ...state.library, selected: action.id } } : state;
    case "presetsToggled":
      return { ...state, presetsOpen: !state.presetsOpen };
    case "sectionToggled": {
      const collapsed = new Set(state.collapsed);
      if (!collapsed.delete(action.index)) collapsed.add(action.index);
      return { ...state, collapsed };
    }
    case "seedsOpened": {
      const [first, ...rest] = action.seeds;
      return first ? { ...state, editor: { kind: "new", seed: first }, queue: rest } : state;
    }
    case "presetOpened":
      return { ...state, editor: { kind: "edit", preset: action.preset } };
    case "seedOpened":
      return { ...state, editor: { kind: "new", seed: action.seed } };
    case "queueCleared":
      return { ...state, queue: [] };
    case "editorClosed": {
      // The next waiting upload opens in its place.
      const [next, ...rest] = state.queue;
      return { ...state, editor: next ? { kind: "new", seed: next } : null, queue: rest };
    }
    case "dragging":
      return { ...state, dragging: action.dragging };
  }
}
