// The back end's events as the root follows them: launches, modpack upkeep, new-pack installs
// and the Microsoft sign-in. Subscribed once; every handler reads the newest state from the
// store, so the selection and the settings it sees are always current. Payloads may lack
// fields or carry them in another type: each field is checked before use, the rest ignored.
import * as api from "../api";
import type { Events } from "../api/commands.generated";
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

type KeysOf<T> = T extends unknown ? keyof T : never;
type ValueOf<T, K extends PropertyKey> = T extends unknown ? (K extends keyof T ? T[K] : never) : never;

/**
 * An event's payload as the handlers read it: any key of its record (of any of its forms) may be
 * missing, and only the record's keys can be named, so a field the record lacks fails to compile.
 * The values are still checked before use, since the channel hands over whatever was sent.
 */
type Received<E extends keyof Events> = { [K in KeysOf<Events[E]>]?: ValueOf<Events[E], K> } | null;

const ignore = () => undefined;

export const downloadToastKey = (instanceId: string) => `download:${instanceId}`;

const isObject = (value: unknown): value is object => value !== null && typeof value === "object";

/** The payload of `event` as it arrived, or null when it is no object. */
function received<E extends keyof Events>(_event: E, raw: unknown): Received<E> {
  return isObject(raw) ? (raw as Received<E>) : null;
}

/** A field's text, null when it is missing, empty or no text. */
function textOf(value: unknown): string | null {
  return typeof value === "string" && value !== "" ? value : null;
}

/** Takes an instance out of the working sets and drops its progress. */
function settle(deps: EventDeps, id: string, sets: ("runningIds" | "workingIds" | "maintainingIds")[]): void {
  deps.store.patch((state) => {
    const change: Record<string, unknown> = { progress: withoutEntry(state.progress, id) };
    for (const set of sets) change[set] = withoutId(state[set], id);
    return change;
  });
}

function setProgress(deps: EventDeps, id: string, payload: Partial<InstanceProgress> | null, maintaining: boolean): void {
  const entry = { ...(payload ?? {}), instance_id: id } as InstanceProgress;
  deps.store.patch((state) => ({
    progress: withEntry(state.progress, id, entry),
    ...(maintaining ? { maintainingIds: withId(state.maintainingIds, id) } : {}),
  }));
}

export function onLaunchProgress(deps: EventDeps, raw: unknown): void {
  const payload = received("launch://progress", raw);
  const id = textOf(payload?.instance_id);
  if (id) setProgress(deps, id, payload, false);
}

export function onLaunchStarted({ store, actions }: EventDeps, raw: unknown): void {
  if (typeof raw !== "string" || raw === "") return;
  const id = raw;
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

export function onLaunchExited(deps: EventDeps, raw: unknown): void {
  const { store, actions, text } = deps;
  const payload = received("launch://exited", raw);
  const id = textOf(payload?.instance_id);
  const error = textOf(payload?.error);
  if (id) settle(deps, id, ["runningIds", "workingIds"]);
  const selected = id !== null && id === store.get().selectedId;
  if (selected && error) actions.showError(error);
  if (payload?.needs_relogin === true) {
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
  if (payload?.started === true) {
    const code = payload.code;
    const run = id !== null ? store.get().runs.get(id) : undefined;
    // A game the player stopped ends with code 1 by design: a stop, not a crash, and no log
    // viewer opens for it by itself.
    if (run?.stopped === true) return;
    const crashed = error !== null || (code !== null && code !== undefined && code !== 0);
    if (id !== null && typeof code === "number" && code !== 0) {
      const exitCode = code;
      store.patch((state) => ({ runs: withEntry(state.runs, id, { startedAt: run?.startedAt ?? null, exitCode, stopped: false }) }));
    }
    const open = crashed ? settings?.console_on_crash === true : settings?.console_on_quit === true;
    if (open) actions.openLogViewer(false);
  }
}

export function onModpackProgress(deps: EventDeps, raw: unknown): void {
  const payload = received("modpack://progress", raw);
  const id = textOf(payload?.instance_id);
  if (id) setProgress(deps, id, payload, true);
}

export function onModpackDone(deps: EventDeps, raw: unknown): void {
  const { store, actions, text } = deps;
  const payload = received("modpack://done", raw);
  const id = textOf(payload?.instance_id);
  const error = textOf(payload?.error);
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
  } else if (payload?.cancelled !== true && !retry) {
    toast(text("page.modpackUpToDate"), "success");
  }
  if (selected) actions.requestStatus();
}

export function onPackStarted({ store, actions }: EventDeps, raw: unknown): void {
  const payload = received("pack://started", raw);
  const id = textOf(payload?.id);
  if (!id) return;
  store.refs.currentInstallId = id;
  store.refs.installStart = { name: textOf(payload?.name), selectedBefore: store.get().selectedId };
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

export function onPackProgress(deps: EventDeps, raw: unknown): void {
  const id = deps.store.refs.currentInstallId;
  // Progress of an install that is not (or no longer) current belongs to nothing shown.
  if (id) setProgress(deps, id, received("pack://progress", raw), true);
}

export function onPackDone(deps: EventDeps, raw: unknown): void {
  const { store, actions, text } = deps;
  const payload = received("pack://done", raw);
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
  const error = textOf(payload?.error);
  const instance = isObject(payload?.instance) ? payload.instance : null;
  if (error) {
    // The half-made instance may go with the failure, even before the list showed it: the banner
    // keeps the pack's name.
    const made = id !== null ? store.get().instances.find((entry) => entry.id === id) : undefined;
    actions.showError(error, {
      packName: typeof made?.name === "string" ? made.name : (start?.name ?? null),
      minecraftVersion: typeof made?.minecraft_version === "string" ? made.minecraft_version : null,
      loader: typeof made?.loader === "string" ? made.loader : null,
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
  } else if (payload?.cancelled === true) {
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
  } else if (instance && typeof instance.id === "string") {
    const madeId = instance.id;
    toast(text("page.installedInstance", { name: typeof instance.name === "string" ? instance.name : "" }), "success");
    void actions.refreshInstances().then(() => {
      actions.selectInstance(madeId);
      store.patch({ view: "play" });
    });
  }
}

export function onMicrosoftAuth({ store }: EventDeps, raw: unknown): void {
  const payload = received("auth://microsoft", raw);
  const phase = payload?.phase;
  const line = (value: unknown) => (typeof value === "string" ? value : "");
  if (phase === "code") {
    store.patch({
      msLogin: { status: "code", user_code: line(payload?.user_code), verification_uri: line(payload?.verification_uri), message: line(payload?.message) },
    });
  } else if (phase === "done") {
    const accounts = isObject(payload?.store) ? payload.store : null;
    store.patch((state) => ({
      ...(accounts && Array.isArray(accounts.accounts) ? { accounts } : {}),
      msLogin: null,
      recheckSignal: state.recheckSignal + 1,
    }));
  } else {
    store.patch({ msLogin: { status: "error", message: line(payload?.message) } });
  }
}

/** Subscribes every handler; the returned function ends them all. */
export function subscribeRootEvents(deps: EventDeps): () => void {
  const subscriptions = subscriptionSet();
  const on = <T,>(subscribe: (handler: (payload: T) => void) => Promise<() => void>, handler: (deps: EventDeps, raw: unknown) => void) =>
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
