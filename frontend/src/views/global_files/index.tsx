// The `global-files` view as the root's table draws it, and the link check the root makes once.
import type { ViewHandOff } from "../../store/view_types";
import { GlobalFilesScreen } from "./global_files_screen";

export { GlobalFilesScreen, type GlobalFilesScreenProps } from "./global_files_screen";
export { SymlinkSetupDialog, type SymlinkSetupDialogProps } from "./symlink_setup_dialog";
export { useSymlinkSupport, type SymlinkCheck } from "./use_symlink_support";

export function renderGlobalFilesView({ state, actions, embedded }: ViewHandOff) {
  return (
    <GlobalFilesScreen
      instances={state.instances}
      selectedInstanceId={state.selectedId}
      ensureSymlinkSupport={actions.ensureSymlinkSupport}
      onInstancesChanged={() => void actions.refreshInstances()}
      embedded={embedded}
    />
  );
}
