// The root's actions: what the views, the sidebar, the dialogs, the events and the command
// context ask of it. Made once; every action reads the newest state when it runs.
import * as api from "../api";
import type { Instance, LauncherSettings, QuickPlay } from "../api/types";
import type { ModalName } from "./modal_names";
import { selectedInstance } from "./derived";
import { readFlavorGroups } from "../components/flavor_picker/flavor_rules";
import { recordLastClicked } from "./recency";
import { defaultInstanceId, featuredEnabled } from "./selection";
import { withEntry, withId, withoutEntry, withoutId, type RootStore } from "./state";
import type { PlainErrorContext } from "../api/plain_error";
import { failureText } from "../api/failure_text";
import type { ViewId } from "./views";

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

const ignore = () => undefined;

export function createRootActions(store: RootStore): RootActions {
  const { patch } = store;
  const state = store.get;
  // The root's dialogs hand over the check with its set-up dialog as they mount, before any view
  // can ask; until then nothing can be linked inside the shell.
  let symlinkCheck: () => Promise<boolean> = async () => !api.isDesktopShell();

  const showError = (text: string, about?: PlainErrorContext) => patch({ error: text, errorExpanded: false, errorAbout: about ?? null });
  const toBanner = (failure: unknown) => showError(failureText(failure));

  const replaceInstance = (updated: unknown) => {
    if (!updated || typeof updated !== "object" || typeof (updated as Instance).id !== "string") return;
    const record = updated as Instance;
    patch((current) => ({
      instances: current.instances.map((instance) => (instance.id === record.id ? record : instance)),
    }));
  };

  const actions: RootActions = {
    showError,

    selectInstance(id) {
      patch((current) => ({
        selectedId: id,
        recencyVersion: current.recencyVersion + 1,
        modStatus: null,
        statusRequest: current.statusRequest + 1,
        // Held without a save: the back end records the selection itself.
        settings: current.settings ? { ...current.settings, selected_instance: id } : null,
      }));
      recordLastClicked(id);
      api.setActiveInstance(id).catch(ignore);
    },

    selectDefaultOrClear(list) {
      const next = defaultInstanceId(list, featuredEnabled(state().settings));
      if (next !== null) actions.selectInstance(next);
      else patch({ selectedId: null, modStatus: null });
    },

    async refreshInstances() {
      try {
        const list = await api.getInstances();
        const instances = Array.isArray(list) ? list : [];
        patch({ instances });
        return instances;
      } catch {
        return null;
      }
    },

    requestStatus() {
      patch((current) => ({ statusRequest: current.statusRequest + 1 }));
    },

    requestPlay(instanceId, quickPlay = null) {
      const id = instanceId ?? state().selectedId;
      if (!id) return;
      const instance = state().instances.find((entry) => entry.id === id);
      const pack = instance?.pack;
      if (!instance || pack?.kind !== "packwiz" || pack.unsup !== true || instance.unsup_flavors != null) {
        actions.launchInstance(id, quickPlay);
        return;
      }
      // A signed pack whose flavors were never chosen: ask for them first.
      if (state().selectedId !== id) actions.selectInstance(id);
      const prompt = { instanceId: id, quickPlay, groups: "loading" as const };
      patch({ view: "play", flavorPrompt: prompt });
      api
        .inspectPackwizFlavors(pack.url)
        .then((groups) => {
          if (state().flavorPrompt !== prompt) return;
          const list = readFlavorGroups(groups);
          if (list.length === 0) {
            patch({ flavorPrompt: null });
            storeFlavorsAndLaunch(id, [], quickPlay);
            return;
          }
          // The dialog shows the picker; its confirm comes back through `confirmFlavors`.
          patch({ flavorPrompt: { ...prompt, groups: list } });
        })
        .catch((failure) => {
          if (state().flavorPrompt === prompt) patch({ flavorPrompt: null });
          toBanner(failure);
        });
    },

    confirmFlavors(choiceIds) {
      const prompt = state().flavorPrompt;
      if (!prompt) return;
      patch({ flavorPrompt: null });
      storeFlavorsAndLaunch(prompt.instanceId, choiceIds, prompt.quickPlay);
    },

    launchInstance(id, quickPlay = null) {
      if (state().selectedId !== id) actions.selectInstance(id);
      patch((current) => ({
        error: null,
        errorExpanded: false,
        progress: withoutEntry(current.progress, id),
        workingIds: withId(current.workingIds, id),
        // The last run's crash line goes with the new attempt.
        runs: withoutEntry(current.runs, id),
        view: "play",
      }));
      api.launch(id, quickPlay).catch((failure) => {
        toBanner(failure);
        patch((current) => ({ workingIds: withoutId(current.workingIds, id) }));
      });
    },

    stop() {
      const { selectedId, runningIds } = state();
      const target =
        selectedId !== null && runningIds.has(selectedId) ? selectedId : ([...runningIds][0] ?? selectedId);
      if (target === null) return;
      const asked = (stopped: boolean) =>
        patch((current) => {
          const run = current.runs.get(target);
          return { runs: withEntry(current.runs, target, { startedAt: run?.startedAt ?? null, exitCode: run?.exitCode ?? null, stopped }) };
        });
      // Marked before the answer: the exit may arrive first.
      asked(true);
      api.stop(target).catch((failure) => {
        asked(false);
        toBanner(failure);
      });
    },

    cancel() {
      const { selectedId, installingId } = state();
      if (selectedId === null) return;
      api.cancelOp(selectedId === installingId ? "__install__" : selectedId).catch(toBanner);
    },

    retryMissing() {
      const instance = selectedInstance(state());
      const kind = instance?.pack?.kind;
      if (!instance || (kind !== "packwiz" && kind !== "modrinth" && kind !== "curseforge")) return;
      const id = instance.id;
      store.refs.retrying.add(id);
      const started = kind === "packwiz" ? api.syncModpack(id) : api.updateModpack(id, null);
      started.catch((failure) => {
        store.refs.retrying.delete(id);
        toBanner(failure);
      });
    },

    cancelFromToast(id) {
      if (id === store.refs.currentInstallId) {
        store.refs.cancelFromToast = true;
        api.cancelOp("__install__").catch(ignore);
      } else {
        api.cancelOp(id).catch(ignore);
      }
    },

    deleteInstance(id) {
      api
        .deleteInstance(id)
        .then(async () => {
          const list = (await actions.refreshInstances()) ?? state().instances.filter((entry) => entry.id !== id);
          if (state().selectedId === id) actions.selectDefaultOrClear(list);
        })
        .catch(toBanner);
    },

    saveInstance(instance) {
      replaceInstance(instance);
      api.updateInstance(instance).catch(toBanner);
    },

    changeSettings(change, onFailure = "ignore") {
      const held = state().settings;
      if (held === null) return;
      const next = { ...held, ...change };
      patch({ settings: next });
      api.saveSettings(next).catch((failure) => {
        if (onFailure === "banner") toBanner(failure);
        // What was shown was not kept: show what the back end holds.
        api
          .getSettings()
          .then((stored) => patch({ settings: stored }))
          .catch(() => undefined);
      });
    },

    selectAccount(accountId) {
      const instance = selectedInstance(state());
      if (instance?.account_override && instance.account_override !== accountId) {
        patch({ overrideConfirm: { instance, accountId } });
        return;
      }
      api
        .selectAccount(accountId)
        .then((accounts) => patch({ accounts }))
        .catch(ignore);
    },

    confirmOverride() {
      const question = state().overrideConfirm;
      if (!question) return;
      patch({ overrideConfirm: null });
      const instance = state().instances.find((entry) => entry.id === question.instance.id) ?? question.instance;
      actions.saveInstance({ ...instance, account_override: null });
      api
        .selectAccount(question.accountId)
        .then((accounts) => patch({ accounts }))
        .catch(ignore);
    },

    removeAccount(accountId) {
      api
        .removeAccount(accountId)
        .then((accounts) => patch({ accounts }))
        .catch(toBanner);
    },

    async addOfflineAccount(username) {
      try {
        patch({ accounts: await api.addOfflineAccount(username) });
      } catch (failure) {
        toBanner(failure);
      }
    },

    startMsLogin() {
      patch({ msLogin: { status: "starting" } });
      api.startMicrosoftLogin().catch((failure) => patch({ msLogin: { status: "error", message: failureText(failure) } }));
    },

    uploadLog() {
      const id = state().selectedId;
      if (id === null) return;
      patch({ uploading: true, error: null, errorExpanded: false });
      api
        .uploadLog(id)
        .then((upload) => patch({ upload }))
        .catch(toBanner)
        .finally(() => patch({ uploading: false }));
    },

    openLogViewer(live) {
      // The viewer shows the selected instance's log; without one there is nothing to show.
      if (state().selectedId !== null) patch({ logViewer: { live } });
    },

    openInstanceSettings(id, selectFirst) {
      if (selectFirst && state().selectedId !== id) actions.selectInstance(id);
      patch({ settingsInstanceId: id, view: "instance-settings" });
    },

    nav(view) {
      if (view === "instances" && state().settings?.advanced_mode === true) patch({ allInstancesOpen: true });
      else patch({ view });
    },

    openModal(name) {
      if (name === "add-instance") patch({ addInstanceOpen: true });
      else if (name === "about") patch({ aboutOpen: true });
      else if (name === "log") actions.openLogViewer(false);
      else if (name === "ms-login") actions.startMsLogin();
    },

    openAddInstanceWith(importFile) {
      patch({ addInstanceOpen: true, importOnly: false, initialImportFile: importFile });
    },

    contentChanged() {
      patch((current) => ({ contentVersion: current.contentVersion + 1 }));
    },

    toggleLock(instanceId) {
      const locked = state().instances.find((entry) => entry.id === instanceId)?.modpack_locked ?? true;
      api
        .setModpackLocked(instanceId, !locked)
        .then(() => api.getInstance(instanceId))
        .then((instance) => actions.saveInstance(instance))
        .catch(toBanner);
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

  function storeFlavorsAndLaunch(id: string, flavors: string[], quickPlay: QuickPlay | null) {
    api
      .setPackwizFlavors(id, flavors)
      .then((updated) => {
        replaceInstance(updated);
        actions.launchInstance(id, quickPlay);
      })
      .catch(toBanner);
  }

  return actions;
}
