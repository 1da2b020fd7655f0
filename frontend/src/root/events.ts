// The back end's events as the root follows them: launches, modpack upkeep, new-pack installs
// and the Microsoft sign-in. Subscribed once; every handler reads the newest state from the
// store, so the selection and the settings it sees are always current. Each payload is its
// record: the channel checked it against the event's generated record before any handler runs,
// so the handlers read its fields as typed. An empty id or error text still means none.
import * as api from "../api";
import type { EventPayload } from "../api/events";
import type { InstanceProgress } from "../api/types";
import { dismissToast, toast } from "../components/toasts";
import type { TFunction } from "../i18n";
import type { RootActions } from "../store/actions";
import { subscriptionSet } from "./subscriptions";
import { withEntry, withId, withoutEntry, withoutId, type RootStore } from "../store/state";

export interface EventDeps {
  store: RootStore;
  actions: RootActions;
  text: TFunction;
}

const ignore = () => undefined;

export const downloadToastKey = (instanceId: string) => `download:${instanceId}`;

/** A text of the payload, null when it is empty. */
const textOrNull = (value: string | null): string | null => value || null;

/** Takes an instance out of the working sets and drops its progress. */
function settle(deps: EventDeps, id: string, sets: ("runningIds" | "workingIds" | "maintainingIds")[]): void {
  deps.store.patch((state) => {
    const change: Record<string, unknown> = { progress: withoutEntry(state.progress, id) };
    for (const set of sets) change[set] = withoutId(state[set], id);
    return change;
  });
}

function setProgress(deps: EventDeps, id: string, payload: InstanceProgress, maintaining: boolean): void {
  const entry: InstanceProgress = { ...payload, instance_id: id };
  deps.store.patch((state) => ({
    progress: withEntry(state.progress, id, entry),
    ...(maintaining ? { maintainingIds: withId(state.maintainingIds, id) } : {}),
  }));
}

export function onLaunchProgress(deps: EventDeps, payload: EventPayload<"launch://progress">): void {
  const id = payload.instance_id;
  if (id) setProgress(deps, id, payload, false);
}

/** The payload is the instance id. */
export function onLaunchStarted({ store, actions }: EventDeps, id: EventPayload<"launch://started">): void {
  if (id === "") return;
  store.patch((state) => ({
    runningIds: withId(state.runningIds, id),
    workingIds: withoutId(state.workingIds, id),
    progress: withoutEntry(state.progress, id),
    runs: withEntry(state.runs, id, { startedAt: Date.now(), exitCode: null, stopped: state.runs.get(id)?.stopped === true }),
  }));
  const settings = store.get().settings;
  if (settings?.console_on_launch === true) actions.openLogViewer(true);
  const behaviour = settings?.launch_behavior ?? "keep";
  if (behaviour === "hide") api.minimize().catch(ignore);
  else if (behaviour === "quit") api.close().catch(ignore);
}

export function onLaunchExited(deps: EventDeps, payload: EventPayload<"launch://exited">): void {
  const { store, actions, text } = deps;
  const id = textOrNull(payload.instance_id);
  const error = textOrNull(payload.error);
  if (id) settle(deps, id, ["runningIds", "workingIds"]);
  const selected = id !== null && id === store.get().selectedId;
  if (selected && error) actions.showError(error);
  if (payload.needs_relogin) {
    toast(text("account.sessionExpiredToast"), "error");
    actions.startMsLogin();
    store.patch((state) => ({ recheckSignal: state.recheckSignal + 1 }));
  }
  if (selected) actions.requestStatus();
  void actions.refreshInstances();
  const settings = store.get().settings;
  if (settings?.launch_behavior === "hide") {
    void api
      .unminimize()
      .catch(ignore)
      .then(() => api.setFocus().catch(ignore));
  }
  if (payload.started) {
    const code = payload.code;
    const run = id !== null ? store.get().runs.get(id) : undefined;
    // A game the player stopped ends with code 1 by design: a stop, not a crash, and no log
    // viewer opens for it by itself.
    if (run?.stopped === true) return;
    const crashed = error !== null || (code !== null && code !== 0);
    if (id !== null && code !== null && code !== 0) {
      const exitCode = code;
      store.patch((state) => ({ runs: withEntry(state.runs, id, { startedAt: run?.startedAt ?? null, exitCode, stopped: false }) }));
    }
    const open = crashed ? settings?.console_on_crash === true : settings?.console_on_quit === true;
    if (open) actions.openLogViewer(false);
  }
}

export function onModpackProgress(deps: EventDeps, payload: EventPayload<"modpack://progress">): void {
  const id = payload.instance_id;
  if (id) setProgress(deps, id, payload, true);
}

export function onModpackDone(deps: EventDeps, payload: EventPayload<"modpack://done">): void {
  const { store, actions, text } = deps;
  const id = textOrNull(payload.instance_id);
  const error = textOrNull(payload.error);
  if (id) {
    dismissToast(downloadToastKey(id));
    settle(deps, id, ["maintainingIds"]);
  }
  const selected = id !== null && id === store.get().selectedId;
  // A retry of missing files says nothing of an update: the new status shows what is still missing.
  const retry = id !== null && store.refs.retrying.delete(id);
  if (error) {
    if (selected) actions.showError(error);
    toast(text("page.modpackUpdateFailed"), "error");
  } else if (!payload.cancelled && !retry) {
    toast(text("page.modpackUpToDate"), "success");
  }
  if (selected) actions.requestStatus();
}

/** The payload is the instance the install makes. */
export function onPackStarted({ store, actions }: EventDeps, payload: EventPayload<"pack://started">): void {
  const id = payload.id;
  if (!id) return;
  store.refs.currentInstallId = id;
  store.refs.installStart = { name: textOrNull(payload.name), selectedBefore: store.get().selectedId };
  store.patch((state) => ({
    installingId: id,
    addInstanceOpen: false,
    initialImportFile: null,
    initialPackwiz: null,
    importOnly: false,
    maintainingIds: withId(state.maintainingIds, id),
  }));
  void actions.refreshInstances().then(() => {
    // An install that ended meanwhile has chosen the selection itself.
    if (store.refs.currentInstallId !== id) return;
    actions.selectInstance(id);
    store.patch({ view: "play" });
  });
}

export function onPackProgress(deps: EventDeps, payload: EventPayload<"pack://progress">): void {
  const id = deps.store.refs.currentInstallId;
  // Progress of an install that is not (or no longer) current belongs to nothing shown.
  if (id) setProgress(deps, id, payload, true);
}

export function onPackDone(deps: EventDeps, payload: EventPayload<"pack://done">): void {
  const { store, actions, text } = deps;
  const id = store.refs.currentInstallId;
  const fromToast = store.refs.cancelFromToast;
  const start = store.refs.installStart;
  store.refs.currentInstallId = null;
  store.refs.cancelFromToast = false;
  delete store.refs.installStart;
  store.patch({ installing: false, installingId: null });
  if (id) {
    dismissToast(downloadToastKey(id));
    settle(deps, id, ["maintainingIds"]);
  }
  const error = textOrNull(payload.error);
  const instance = payload.instance;
  if (error) {
    // The half-made instance may go with the failure, even before the list showed it: the banner
    // keeps the pack's name.
    const made = id !== null ? store.get().instances.find((entry) => entry.id === id) : undefined;
    actions.showError(error, {
      packName: made ? made.name : (start?.name ?? null),
      minecraftVersion: made?.minecraft_version ?? null,
      loader: made?.loader ?? null,
    });
    toast(text("page.modpackInstallFailed"), "error");
    // A failed install may have removed its half-made instance: never leave the selection on it,
    // and go back to the instance selected before the install rather than to the default.
    void actions.refreshInstances().then((list) => {
      const selected = store.get().selectedId;
      if (!list || selected === null || list.some((entry) => entry.id === selected)) return;
      const before = start?.selectedBefore;
      if (before && list.some((entry) => entry.id === before)) actions.selectInstance(before);
      else actions.selectDefaultOrClear(list);
    });
  } else if (payload.cancelled) {
    toast(text("page.installCancelled"), "info");
    if (fromToast && id) {
      // Cancelled from its toast: the half-made instance goes too.
      void api
        .deleteInstance(id)
        .catch(ignore)
        .then(() => actions.refreshInstances())
        .then((list) => {
          if (store.get().selectedId === id)
            actions.selectDefaultOrClear(list ?? store.get().instances.filter((entry) => entry.id !== id));
        });
    } else {
      void actions.refreshInstances();
    }
  } else if (instance) {
    const madeId = instance.id;
    toast(text("page.installedInstance", { name: instance.name }), "success");
    void actions.refreshInstances().then(() => {
      actions.selectInstance(madeId);
      store.patch({ view: "play" });
    });
  }
}

export function onMicrosoftAuth({ store }: EventDeps, payload: EventPayload<"auth://microsoft">): void {
  switch (payload.phase) {
    case "code":
      store.patch({
        msLogin: { status: "code", user_code: payload.user_code, verification_uri: payload.verification_uri, message: payload.message },
      });
      break;
    case "done":
      store.patch((state) => ({ accounts: payload.store, msLogin: null, recheckSignal: state.recheckSignal + 1 }));
      break;
    case "error":
      store.patch({ msLogin: { status: "error", message: payload.message } });
      break;
  }
}

/** Subscribes every handler; the returned function ends them all. */
export function subscribeRootEvents(deps: EventDeps): () => void {
  const subscriptions = subscriptionSet();
  // Each handler takes its event's payload as the table types it.
  const on = <T,>(subscribe: (listener: (payload: T) => void) => Promise<() => void>, handler: (deps: EventDeps, payload: NoInfer<T>) => void) =>
    void subscriptions.add(subscribe((payload) => handler(deps, payload)));
  on(api.onLaunchProgress, onLaunchProgress);
  on(api.onLaunchStarted, onLaunchStarted);
  on(api.onLaunchExited, onLaunchExited);
  on(api.onModpackProgress, onModpackProgress);
  on(api.onModpackDone, onModpackDone);
  on(api.onPackStarted, onPackStarted);
  on(api.onPackProgress, onPackProgress);
  on(api.onPackDone, onPackDone);
  on(api.onMicrosoftAuth, onMicrosoftAuth);
  return () => subscriptions.end();
}
