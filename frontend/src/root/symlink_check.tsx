// The root's one global files link check: made here, among the root's dialogs, so that its set-up
// dialog shows above every view, and handed to the actions that the views ask.
import { useLayoutEffect } from "react";
import { useSymlinkSupport } from "../views/global_files/use_symlink_support";
import type { RootActions } from "../store/actions";

export function RootSymlinkCheck({ globalFilesEnabled, actions }: { globalFilesEnabled: boolean; actions: RootActions }) {
  const { ensureSymlinkSupport, symlinkSetupModal } = useSymlinkSupport(globalFilesEnabled, () =>
    actions.changeSettings({ global_files_enabled: false }, "banner"),
  );
  useLayoutEffect(() => actions.setSymlinkCheck(ensureSymlinkSupport), [actions, ensureSymlinkSupport]);
  return symlinkSetupModal;
}
