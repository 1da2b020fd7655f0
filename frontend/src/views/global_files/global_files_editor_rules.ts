// What the global files screen derives from its state: the source instance, what may be saved or
// deleted, and the record a save sends.
import type { Instance } from "../../api/types";
import { defaultProfileId, newProfileId, type GlobalFileProfile } from "./global_files_rules";
import type { GlobalFilesState } from "./global_files_editor_state";

/** The selected instance, else the first one, else none. */
export function defaultSource(instances: readonly Instance[], selectedId: string | null): string | null {
  if (selectedId !== null && instances.some((instance) => instance.id === selectedId)) return selectedId;
  return instances[0]?.id ?? null;
}

/** The instance whose files are offered: the one chosen, unless it was deleted meanwhile, else the default one. */
export function sourceIdOf(chosen: string | null, instances: readonly Instance[], selectedId: string | null): string | null {
  return chosen !== null && instances.some((instance) => instance.id === chosen) ? chosen : defaultSource(instances, selectedId);
}

/** The paths as saved and shown as chips: sorted. */
export const sortedPaths = (paths: readonly string[]): string[] => [...paths].sort();

export function canSave(state: GlobalFilesState, sourceId: string | null): boolean {
  return !state.saving && sourceId !== null && state.name.trim() !== "";
}

/** The profile shown as the one edited; none while a new one is made. */
export function isEdited(state: GlobalFilesState, profileId: string): boolean {
  return !state.creating && profileId === state.profileId;
}

/** Only a stored profile other than the default one can be deleted. */
export function isDeletable(state: GlobalFilesState): boolean {
  return !state.creating && state.profileId !== defaultProfileId && state.profiles.some((profile) => profile.id === state.profileId);
}

/** The record Save sends: a new profile gets an id from its name, free among the existing ones. */
export function profileToSave(state: GlobalFilesState): GlobalFileProfile {
  const { creating, name, profileId, profiles, paths } = state;
  const id = creating ? newProfileId(name, profiles.map((profile) => profile.id)) : profileId;
  return { id, name: name.trim(), paths: sortedPaths(paths) };
}
