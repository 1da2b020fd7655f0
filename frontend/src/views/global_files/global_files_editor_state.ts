// The global files screen's state and its one reducer: the profiles as loaded, the profile being
// edited (or made), the source instance's tree and the save in progress.
import { defaultProfileId, togglePath, type GlobalFileProfile, type GlobalFilesNode } from "./global_files_rules";
import { globalFilesTexts } from "../../i18n/fixed_texts";

export interface GlobalFilesState {
  profiles: GlobalFileProfile[];
  /** The selected profile; while `creating` the edits are of a new one. */
  profileId: string;
  creating: boolean;
  /** The source instance picked by hand, which may have been deleted since. */
  chosenSource: string | null;
  tree: GlobalFilesNode[];
  name: string;
  paths: string[];
  search: string;
  loading: boolean;
  saving: boolean;
  confirmDelete: boolean;
}

export type GlobalFilesAction =
  | { type: "configLoaded"; profiles: GlobalFileProfile[] }
  | { type: "loadEnded" }
  | { type: "treeLoaded"; tree: GlobalFilesNode[] }
  | { type: "sourceChosen"; id: string | null }
  | { type: "nameTyped"; name: string }
  | { type: "searchTyped"; search: string }
  | { type: "pathToggled"; path: string }
  | { type: "pathRemoved"; path: string }
  | { type: "profileChosen"; id: string }
  /** `name` is the new profile's first name, in the page's language. */
  | { type: "creatingStarted"; name: string }
  | { type: "deleteAsked"; asked: boolean }
  | { type: "savingStarted" }
  | { type: "savingEnded" }
  | { type: "saved"; id: string }
  | { type: "deleted" };

export const initialGlobalFilesState: GlobalFilesState = {
  profiles: [],
  profileId: defaultProfileId,
  creating: false,
  chosenSource: null,
  tree: [],
  name: globalFilesTexts.initialName,
  paths: [],
  search: "",
  loading: true,
  saving: false,
  confirmDelete: false,
};

function step(state: GlobalFilesState, action: GlobalFilesAction): GlobalFilesState {
  switch (action.type) {
    case "configLoaded": {
      const { profiles } = action;
      const kept = profiles.some((profile) => profile.id === state.profileId);
      return { ...state, profiles, profileId: kept ? state.profileId : defaultProfileId };
    }
    case "loadEnded":
      return { ...state, loading: false };
    case "treeLoaded":
      return { ...state, tree: action.tree };
    case "sourceChosen":
      return { ...state, chosenSource: action.id };
    case "nameTyped":
      return { ...state, name: action.name };
    case "searchTyped":
      return { ...state, search: action.search };
    case "pathToggled":
      return { ...state, paths: togglePath(state.paths, action.path) };
    case "pathRemoved":
      return { ...state, paths: state.paths.filter((entry) => entry !== action.path) };
    case "profileChosen":
      return { ...state, creating: false, profileId: action.id };
    case "creatingStarted":
      return { ...state, creating: true, name: action.name, paths: [], confirmDelete: false };
    case "deleteAsked":
      return { ...state, confirmDelete: action.asked };
    case "savingStarted":
      return { ...state, saving: true };
    case "savingEnded":
      return { ...state, saving: false };
    case "saved":
      return { ...state, creating: false, profileId: action.id };
    case "deleted":
      return { ...state, profileId: defaultProfileId, confirmDelete: false };
  }
}

/**
 * The edited name and paths follow the selected profile, except while a new one is made: each time
 * the profiles, the selection or the making changes, and the question to delete goes with it.
 */
export function globalFilesReducer(state: GlobalFilesState, action: GlobalFilesAction): GlobalFilesState {
  const next = step(state, action);
  const moved = next.profiles !== state.profiles || next.profileId !== state.profileId || next.creating !== state.creating;
  if (!moved || next.creating) return next;
  const profile = next.profiles.find((entry) => entry.id === next.profileId);
  return profile ? { ...next, name: profile.name, paths: profile.paths, confirmDelete: false } : { ...next, confirmDelete: false };
}
