// What the instance lists (the view, the overlay, the rail) take from the root's state and turn
// into the root's actions; the overlay and the rail differ only where the root says so.
import type { Instance } from "../../api/types";
import type { RootActions } from "../../store/actions";
import type { RootState } from "../../store/state";
import { featuredEnabled } from "../../store/selection";
import { foldersOf, type InstanceFolder } from "./sections";

export interface InstanceListInputs {
  instances: readonly Instance[];
  showFeatured: boolean;
  foldersAboveInstances: boolean;
  folders: InstanceFolder[];
  settingsAccent: string | null;
  selectedId: string | null;
  runningIds: ReadonlySet<string>;
  maintainingIds: ReadonlySet<string>;
  workingIds: ReadonlySet<string>;
  installingId: string | null;
}

export function instanceListInputs(state: RootState): InstanceListInputs {
  const { settings } = state;
  return {
    instances: state.instances,
    showFeatured: featuredEnabled(settings),
    foldersAboveInstances: settings?.folders_above_instances === true,
    folders: foldersOf(settings?.instance_folders),
    settingsAccent: settings?.accent_color ?? null,
    selectedId: state.selectedId,
    runningIds: state.runningIds,
    maintainingIds: state.maintainingIds,
    workingIds: state.workingIds,
    installingId: state.installingId,
  };
}

export interface InstanceListActions {
  onSelect: (id: string) => void;
  onOpenSettings: (id: string) => void;
  onStar: (instance: Instance) => void;
  onSaveFolders: (folders: InstanceFolder[]) => void;
  onSaveInstance: (instance: Instance) => void;
  onPlay: (id: string) => void;
  onDelete: (id: string) => void;
  onExport: (id: string) => void;
  onShare: (id: string) => void;
}

/** The root's wiring; `selectForSettings` selects an instance before its settings open. */
export function instanceListActions(actions: RootActions, selectForSettings: boolean): InstanceListActions {
  return {
    onSelect: (id) => {
      actions.selectInstance(id);
      actions.nav("play");
    },
    onOpenSettings: (id) => actions.openInstanceSettings(id, selectForSettings),
    onStar: (instance) => actions.saveInstance({ ...instance, pinned: instance.pinned !== true }),
    onSaveFolders: (folders) => actions.changeSettings({ instance_folders: folders }, "banner"),
    onSaveInstance: actions.saveInstance,
    // Launches from the instance lists skip the flavor check.
    onPlay: (id) => actions.launchInstance(id),
    onDelete: actions.deleteInstance,
    onExport: (id) => actions.openPackExport(id),
    onShare: (id) => actions.openShareDialog(id),
  };
}
