// The root's actions as the views, the sidebar, the dialogs, the events and the command context
// see them: one object made once, whose every action reads the newest state when it runs.
import type { Instance, LauncherSettings, QuickPlay } from "../../api/types";
import type { PlainErrorContext } from "../../api/plain_error";
import type { ModalName } from "../modal_names";
import type { ViewId } from "../views";

export interface RootActions {
  /** The banner's failure; `about` names what it is about when that is not the selected instance. */
  showError(text: string, about?: PlainErrorContext): void;
  selectInstance(id: string): void;
  /** After the selected instance went away: the list's default instance, else no selection. */
  selectDefaultOrClear(list: readonly Instance[]): void;
  /** Reloads the list; null when that failed (the shown list stays). */
  refreshInstances(): Promise<Instance[] | null>;
  /** Asks for the selected instance's modpack status again. */
  requestStatus(): void;
  /** Play with the flavor check; the id defaults to the selected instance. */
  requestPlay(instanceId?: string | null, quickPlay?: QuickPlay | null): void;
  /** The flavor choice of the open flavor dialog: close it, store the choice, then launch. */
  confirmFlavors(choiceIds: string[]): void;
  launchInstance(instanceId: string, quickPlay?: QuickPlay | null): void;
  stop(): void;
  /** The play view's cancel. */
  cancel(): void;
  /** Downloads the selected instance's missing pack files again: a sync of a packwiz pack, the recorded version again of a platform pack. */
  retryMissing(): void;
  /** The cancel action of a background progress toast. */
  cancelFromToast(instanceId: string): void;
  deleteInstance(instanceId: string): void;
  saveInstance(instance: Instance): void;
  /** Shows the change at once, then saves the whole record; nothing before settings are loaded. */
  changeSettings(change: Partial<LauncherSettings>, onFailure?: "ignore" | "banner"): void;
  selectAccount(accountId: string): void;
  confirmOverride(): void;
  removeAccount(accountId: string): void;
  addOfflineAccount(username: string): Promise<void>;
  startMsLogin(): void;
  uploadLog(): void;
  openLogViewer(live: boolean): void;
  /** Opens `instance-settings` for an instance (selecting it first when asked to). */
  openInstanceSettings(instanceId: string, selectFirst: boolean): void;
  /** A view chosen in the sidebar or the command context. */
  nav(view: ViewId): void;
  openModal(name: ModalName): void;
  /** The add-instance dialog opened on a pack file (a dropped pack's temporary copy). */
  openAddInstanceWith(importFile: string): void;
  /** A view changed an instance's content: checks that depend on it run again. */
  contentChanged(): void;
  /** Flips the modpack lock of an instance, then stores the record the back end holds now. */
  toggleLock(instanceId: string): void;
  /** The pack export dialog for an instance, opened on a saved configuration when one is named. */
  openPackExport(instanceId: string, configId?: string | null): void;
  /** The share dialog for an instance. */
  openShareDialog(instanceId: string): void;
  /** The global files' link check handed to the views: whether links can be made. */
  ensureSymlinkSupport(): Promise<boolean>;
  /** Where `ensureSymlinkSupport` goes: the check of the root's `useSymlinkSupport`. */
  setSymlinkCheck(check: () => Promise<boolean>): void;
  /** The changelog of the running version, opened as a plain view (not as "updated"). */
  showChangelog(): void;
  /** An update was installed: offer the restart. */
  offerRestart(version: string): void;
  /** The settings' replay (its marks already forgotten): no introduction, the play view, the wizard. */
  openOnboardingReplay(): void;
}
