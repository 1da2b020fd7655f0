// The actions that open views and dialogs, and the link check the global files' dialogs hand over.
import * as api from "../../api";
import type { ActionContext } from "./action_context";
import type { RootActions } from "./root_actions";

export type DialogActions = Pick<
  RootActions,
  | "openLogViewer"
  | "openInstanceSettings"
  | "nav"
  | "openModal"
  | "openAddInstanceWith"
  | "openPackExport"
  | "openShareDialog"
  | "showChangelog"
  | "offerRestart"
  | "openOnboardingReplay"
  | "ensureSymlinkSupport"
  | "setSymlinkCheck"
>;

export function createDialogActions({ patch, state, actions }: ActionContext): DialogActions {
  // The root's dialogs hand over the check with its set-up dialog as they mount, before any view
  // can ask; until then nothing can be linked inside the shell.
  let symlinkCheck: () => Promise<boolean> = async () => !api.isDesktopShell();

  return {
    openLogViewer(live) {
      // The viewer shows the selected instance's log; without one there is nothing to show.
      if (state().selectedId !== null) patch({ logViewer: { live } });
    },

    openInstanceSettings(id, selectFirst) {
      if (selectFirst && state().selectedId !== id) actions().selectInstance(id);
      patch({ settingsInstanceId: id, view: "instance-settings" });
    },

    nav(view) {
      if (view === "instances" && state().settings?.advanced_mode === true) patch({ allInstancesOpen: true });
      else patch({ view });
    },

    openModal(name) {
      if (name === "add-instance") patch({ addInstanceOpen: true });
      else if (name === "about") patch({ aboutOpen: true });
      else if (name === "log") actions().openLogViewer(false);
      else if (name === "ms-login") actions().startMsLogin();
    },

    openAddInstanceWith(importFile) {
      patch({ addInstanceOpen: true, importOnly: false, initialImportFile: importFile });
    },

    openPackExport(instanceId, configId = null) {
      patch({ packExport: { instanceId, configId } });
    },

    openShareDialog(instanceId) {
      patch({ shareDialog: { instanceId, changes: 0 } });
    },

    showChangelog() {
      const version = state().appVersion;
      if (version !== null) patch({ changelog: { version, updated: false } });
    },

    offerRestart(version) {
      patch({ restartVersion: version });
    },

    openOnboardingReplay() {
      patch({ tabIntroView: null, view: "play", onboardingOpen: true });
    },

    ensureSymlinkSupport() {
      return symlinkCheck();
    },

    setSymlinkCheck(check) {
      symlinkCheck = check;
    },
  };
}
