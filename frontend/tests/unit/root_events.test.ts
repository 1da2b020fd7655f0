import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { LaunchExited, PackwizShare } from "../../src/api/commands.generated";
import type { InstanceProgress, LauncherSettings } from "../../src/api/types";
import { dismissToast, progressToast, toast } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import {
  onLaunchExited,
  onLaunchStarted,
  onMicrosoftAuth,
  onModpackDone,
  onModpackProgress,
  onPackDone,
  onPackProgress,
  onPackStarted,
  subscribeRootEvents,
} from "../../src/root/events";
import { followProgressToasts } from "../../src/root/progress_toasts";
import { answered, eventually, instanceA, instanceB, testRoot } from "./root_fixture";
import { accountOf, instanceRecord, launchExitedOf, modpackDoneOf, modStatusOf, offShape, packDoneOf, partOf } from "./records";
import { plainErrorLine } from "../../src/api/plain_error";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

beforeEach(() => vi.clearAllMocks());
afterEach(() => setTransport(null));

const progress = (id: string, current: number, total: number, message = "Downloading mods") =>
  offShape<InstanceProgress>({
    instance_id: id,
    stage: "download",
    message,
    current,
    total,
  });

describe("launch://exited", () => {
  const consoles = { console_on_crash: true, console_on_quit: true };
  it.each<[string, Partial<LaunchExited>, Partial<LauncherSettings>, boolean]>([
    ["never started: no viewer whatever the settings", { code: 1, error: "boom", started: false }, consoles, false],
    ["code 0 is a quit", { code: 0, started: true }, { console_on_quit: true }, true],
    ["code null is a quit", { code: null, started: true }, { console_on_quit: true }, true],
    ["a quit without console_on_quit", { code: 0, started: true }, { console_on_crash: true }, false],
    ["code 1 is a crash", { code: 1, started: true }, { console_on_crash: true }, true],
    ["an error with code 0 is a crash", { code: 0, error: "Java died", started: true }, { console_on_crash: true }, true],
    ["a crash without console_on_crash", { code: 1, started: true }, { console_on_quit: true }, false],
  ])("%s", async (_case, payload, settings, opens) => {
    const root = testRoot({ runningIds: new Set(["a"]), workingIds: new Set(["a"]) }, settings);
    onLaunchExited(root, launchExitedOf({ instance_id: "a", needs_relogin: false, ...payload }));
    expect(root.store.get().logViewer).toEqual(opens ? { live: false } : null);
    expect(root.store.get().runningIds.has("a")).toBe(false);
    expect(root.store.get().workingIds.has("a")).toBe(false);
    // The list and the selected instance's status are asked for again.
    expect(root.store.get().statusRequest).toBe(1);
    expect(root.shell.commands()).toContain("get_instances");
  });

  it("keeps a crash's exit code and the run's start until the next launch", () => {
    const root = testRoot();
    onLaunchStarted(root, "a");
    const startedAt = root.store.get().runs.get("a")?.startedAt;
    expect(typeof startedAt).toBe("number");
    onLaunchExited(root, launchExitedOf({ instance_id: "a", code: 7, error: null, started: true }));
    expect(root.store.get().runs.get("a")).toEqual({ startedAt, exitCode: 7, stopped: false });
    onLaunchExited(root, launchExitedOf({ instance_id: "b", code: 0, error: null, started: true }));
    expect(root.store.get().runs.has("b")).toBe(false);
    root.actions.launchInstance("a");
    expect(root.store.get().runs.has("a")).toBe(false);
  });

  it.each([
    ["console_on_crash", { console_on_crash: true }],
    ["console_on_quit", { console_on_quit: true }],
  ])("a game the player stopped (code 1) is no crash and opens no log viewer, even with %s", (_case, settings) => {
    const root = testRoot({}, settings, { stop: () => null });
    onLaunchStarted(root, "a");
    root.actions.stop();
    expect(root.shell.commands()).toContain("stop");
    onLaunchExited(root, launchExitedOf({ instance_id: "a", code: 1, error: null, needs_relogin: false, started: true }));
    expect(root.store.get().logViewer).toBeNull();
    expect(root.store.get().runs.get("a")).toMatchObject({ exitCode: null, stopped: true });
    // The next launch takes the stopped line away; a crash of that run is a crash again.
    root.actions.launchInstance("a");
    onLaunchStarted(root, "a");
    onLaunchExited(root, launchExitedOf({ instance_id: "a", code: 1, error: null, needs_relogin: false, started: true }));
    expect(root.store.get().runs.get("a")).toMatchObject({ exitCode: 1, stopped: false });
  });

  it("puts the error in the banner only for the selected instance", () => {
    const root = testRoot();
    onLaunchExited(root, launchExitedOf({ instance_id: "b", code: 1, error: "b crashed", started: true }));
    expect(root.store.get().error).toBeNull();
    onLaunchExited(root, launchExitedOf({ instance_id: "a", code: 1, error: "a crashed", started: true }));
    expect(root.store.get().error).toBe("a crashed");
  });

  it("signs in again when the session expired, and keeps a failed start as the dialog's error", async () => {
    const root = testRoot({}, {}, { start_microsoft_login: () => { throw "no network"; } });
    onLaunchExited(root, launchExitedOf({ instance_id: "a", code: 1, needs_relogin: true, started: true }));
    expect(toast).toHaveBeenCalledWith("Your Microsoft session expired - signing you in again", "error");
    expect(root.store.get().msLogin).toEqual({ status: "starting" });
    expect(root.store.get().recheckSignal).toBe(1);
    expect(root.shell.commands()).toContain("start_microsoft_login");
    await eventually(() => expect(root.store.get().msLogin).toEqual({ status: "error", message: "no network" }));
  });

  it("survives a payload without fields: the channel hands it to no handler", () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => undefined);
    const root = testRoot({ runningIds: new Set(["a"]) });
    const stop = subscribeRootEvents(root);
    expect(() => root.shell.emit("launch://exited", null)).not.toThrow();
    expect(() => root.shell.emit("launch://exited", { instance_id: 7 })).not.toThrow();
    expect(error).toHaveBeenCalledTimes(2);
    expect(root.store.get().runningIds.has("a")).toBe(true);
    expect(root.shell.commands()).not.toContain("get_instances");
    stop();
    error.mockRestore();
  });
});

describe("launch_behavior", () => {
  it.each([
    ["hide", ["plugin:window|minimize"], ["plugin:window|unminimize", "plugin:window|set_focus"]],
    ["quit", ["plugin:window|close"], []],
    ["keep", [], []],
    [undefined, [], []],
  ])("%s: started and exited call the window", async (behaviour, onStart, onExit) => {
    const root = testRoot({ workingIds: new Set(["a"]), progress: new Map([["a", progress("a", 1, 2)]]) }, {
      launch_behavior: behaviour,
    });
    onLaunchStarted(root, "a");
    expect(root.store.get().runningIds.has("a")).toBe(true);
    expect(root.store.get().workingIds.has("a")).toBe(false);
    expect(root.store.get().progress.has("a")).toBe(false);
    await answered();
    const windowCalls = () => root.shell.commands().filter((cmd) => cmd.startsWith("plugin:window|"));
    expect(windowCalls()).toEqual(onStart);
    root.shell.requests.length = 0;
    onLaunchExited(root, launchExitedOf({ instance_id: "a", code: 0, started: true }));
    await answered();
    // Restored first, then focused.
    expect(windowCalls()).toEqual(onExit);
  });

  it("opens the live log on launch when asked to", () => {
    const root = testRoot({}, { console_on_launch: true });
    onLaunchStarted(root, "a");
    expect(root.store.get().logViewer).toEqual({ live: true });
  });
});

describe("modpack events", () => {
  it("a done for an unselected instance reports up to date and leaves the selected status alone", async () => {
    const root = testRoot({ modStatus: modStatusOf({ installed_version: "1" }) });
    onModpackProgress(root, progress("b", 3, 10));
    expect(root.store.get().maintainingIds.has("b")).toBe(true);
    onModpackDone(root, modpackDoneOf({ instance_id: "b", error: null, cancelled: false }));
    expect(dismissToast).toHaveBeenCalledWith("download:b");
    expect(toast).toHaveBeenCalledWith("Modpack is up to date", "success");
    expect(root.store.get().maintainingIds.has("b")).toBe(false);
    expect(root.store.get().progress.has("b")).toBe(false);
    expect(root.store.get().modStatus).toEqual({ installed_version: "1" });
    expect(root.store.get().statusRequest).toBe(0);
  });

  it("a failure of the selected instance goes to the banner; a cancel reports nothing", () => {
    const root = testRoot();
    onModpackDone(root, modpackDoneOf({ instance_id: "a", error: "hash mismatch" }));
    expect(root.store.get().error).toBe("hash mismatch");
    expect(toast).toHaveBeenCalledWith("Modpack update failed", "error");
    expect(root.store.get().statusRequest).toBe(1);
    vi.mocked(toast).mockClear();
    onModpackDone(root, modpackDoneOf({ instance_id: "b", cancelled: true }));
    expect(toast).not.toHaveBeenCalled();
  });
});

describe("retrying a pack's missing files", () => {
  it.each([
    ["packwiz", { kind: "packwiz", url: "u" }, "sync_modpack", { instanceId: "a" }],
    ["Modrinth", { kind: "modrinth", project_id: "p", version_id: "v1" }, "update_modpack", { instanceId: "a", versionId: null }],
  ])("a %s pack asks %s, and its end tells no update but asks for the status", async (_case, pack, command, args) => {
    const root = testRoot({ instances: [{ ...instanceA, pack } as typeof instanceA, instanceB] }, {}, { sync_modpack: () => null, update_modpack: () => null });
    root.actions.retryMissing();
    await eventually(() => expect(root.shell.argsOf(command)).toEqual([args]));
    onModpackDone(root, modpackDoneOf({ instance_id: "a", error: null, cancelled: false }));
    expect(toast).not.toHaveBeenCalled();
    expect(root.store.get().statusRequest).toBe(1);
    // A later update of the same instance is reported again.
    onModpackDone(root, modpackDoneOf({ instance_id: "a", error: null, cancelled: false }));
    expect(toast).toHaveBeenCalledWith("Modpack is up to date", "success");
  });
});

describe("new-pack install events", () => {
  const created = instanceRecord({ id: "new", name: "New Pack" });

  async function started() {
    const root = testRoot({ addInstanceOpen: true, initialPackwiz: partOf<PackwizShare>({ pack_url: "x" }) }, {}, {
      get_instances: () => [instanceA, instanceB, created],
    });
    onPackStarted(root, created);
    await eventually(() => expect(root.store.get().selectedId).toBe("new"));
    return root;
  }

  it("follows the install from its start", async () => {
    const root = await started();
    const state = root.store.get();
    expect(state.installingId).toBe("new");
    expect(state.maintainingIds.has("new")).toBe(true);
    expect(state.addInstanceOpen).toBe(false);
    expect(state.initialPackwiz).toBeNull();
    expect(state.view).toBe("play");
    onPackProgress(root, progress("ignored", 4, 8));
    expect(root.store.get().progress.get("new")).toMatchObject({ instance_id: "new", current: 4, total: 8 });
  });

  it("ignores progress when no install is current", () => {
    const root = testRoot();
    onPackProgress(root, progress("x", 1, 2));
    expect(root.store.get().progress.size).toBe(0);
    expect(root.store.get().maintainingIds.size).toBe(0);
  });

  it("deletes the half-made instance when cancelled from its toast", async () => {
    const root = await started();
    root.answers.get_instances = () => [instanceA, instanceB];
    root.actions.cancelFromToast("new");
    onPackDone(root, packDoneOf({ instance: null, error: null, cancelled: true }));
    expect(toast).toHaveBeenCalledWith("Install cancelled", "info");
    expect(dismissToast).toHaveBeenCalledWith("download:new");
    expect(root.store.get().installingId).toBeNull();
    expect(root.store.get().maintainingIds.has("new")).toBe(false);
    await eventually(() => expect(root.store.get().selectedId).toBe("a"));
    expect(root.shell.argsOf("cancel_op")).toEqual([{ instanceId: "__install__" }]);
    expect(root.shell.argsOf("delete_instance")).toEqual([{ instanceId: "new" }]);
  });

  it("keeps the instance when cancelled from the play view", async () => {
    const root = await started();
    root.actions.cancel();
    onPackDone(root, packDoneOf({ instance: null, error: null, cancelled: true }));
    await answered();
    expect(root.shell.argsOf("cancel_op")).toEqual([{ instanceId: "__install__" }]);
    expect(root.shell.commands()).not.toContain("delete_instance");
    expect(root.store.get().selectedId).toBe("new");
    // The next install starts clean: its cancel from the play view says nothing of this one.
    expect(root.store.refs).toEqual({ currentInstallId: null, cancelFromToast: false, retrying: new Set() });
  });

  it("reports a failure and a success", async () => {
    const failed = await started();
    failed.answers.get_instances = () => [instanceA, instanceB];
    onPackDone(failed, packDoneOf({ error: "404 pack.toml" }));
    expect(failed.store.get().error).toBe("404 pack.toml");
    // The banner names the pack even after its half-made instance went.
    expect(failed.store.get().errorAbout).toMatchObject({ packName: "New Pack" });
    expect(toast).toHaveBeenCalledWith("Modpack install failed", "error");
    // The failed install took its instance with it: the selection moves to one that exists.
    await eventually(() => expect(failed.store.get().selectedId).toBe("a"));

    const kept = await started();
    onPackDone(kept, packDoneOf({ error: "404 pack.toml" }));
    await answered();
    expect(kept.store.get().selectedId).toBe("new");

    const done = await started();
    done.store.patch({ selectedId: "a" });
    onPackDone(done, packDoneOf({ instance: created }));
    expect(toast).toHaveBeenCalledWith("Installed New Pack", "success");
    await eventually(() => expect(done.store.get().selectedId).toBe("new"));
  });
});

describe("a new pack whose install fails", () => {
  const featured = instanceRecord({ id: "feat", name: "Featured Pack", featured: true });
  const broken = instanceRecord({ id: "new", name: "Broken Pack" });
  const failure = "modpack error: broken-pack-1.0.mrpack: hash mismatch (corrupt download)";

  // The half-made instance is removed with the failure: the list never holds it again.
  const setup = () =>
    testRoot({ instances: [featured, instanceA, instanceB], selectedId: "b" }, { show_featured: true }, {
      get_instances: () => [featured, instanceA, instanceB],
    });

  it.each([
    ["before the list showed it", false],
    ["after the start selected it", true],
  ])("%s: the banner names the pack, and the instance selected before is selected again", async (_case, shownFirst) => {
    const root = setup();
    onPackStarted(root, broken);
    if (shownFirst) {
      root.answers.get_instances = () => [featured, instanceA, instanceB, broken];
      await eventually(() => expect(root.store.get().selectedId).toBe("new"));
      root.answers.get_instances = () => [featured, instanceA, instanceB];
    }
    onPackDone(root, packDoneOf({ instance: null, error: failure, cancelled: false }));
    expect(root.store.get().errorAbout).toMatchObject({ packName: "Broken Pack" });
    const line = plainErrorLine(failure, root.text, root.store.get().errorAbout ?? {});
    expect(line).toBe("broken-pack-1.0.mrpack of Broken Pack could not be downloaded: broken-pack-1.0.mrpack did not match its checksum");
    await answered();
    await answered();
    expect(root.store.get().selectedId).toBe("b");
    expect(root.store.refs.installStart).toBeUndefined();
  });

  it("falls back to the default when the instance selected before is gone too", async () => {
    const root = setup();
    onPackStarted(root, broken);
    root.answers.get_instances = () => [featured, instanceA];
    onPackDone(root, packDoneOf({ instance: null, error: failure, cancelled: false }));
    await eventually(() => expect(root.store.get().selectedId).toBe("feat"));
  });
});

describe("the progress toasts of background work", () => {
  it("raise one per maintained instance, except the selected one on the play view", () => {
    const root = testRoot({ view: "play" });
    const stop = followProgressToasts(root.store, root.actions, root.text);
    onModpackProgress(root, progress("a", 1, 4));
    onModpackProgress(root, progress("b", 1, 3));
    expect(dismissToast).toHaveBeenCalledWith("download:a");
    expect(progressToast).toHaveBeenLastCalledWith("download:b", "Pack B", 33, expect.any(Function));
    expect(progressToast).not.toHaveBeenCalledWith("download:a", expect.anything(), expect.anything(), expect.anything());

    // Elsewhere than the play view the selected instance has its toast too.
    root.store.patch({ view: "mods" });
    expect(progressToast).toHaveBeenCalledWith("download:a", "Pack A", 25, expect.any(Function));
    stop();
  });

  it("fall back to the message and the default text, without a percentage while the total is unknown", () => {
    const root = testRoot({ selectedId: null, instances: [] });
    const stop = followProgressToasts(root.store, root.actions, root.text);
    onModpackProgress(root, progress("x", 5, 0, "Resolving"));
    expect(progressToast).toHaveBeenLastCalledWith("download:x", "Resolving", null, expect.any(Function));
    onModpackProgress(root, progress("x", 5, 0, ""));
    expect(progressToast).toHaveBeenLastCalledWith("download:x", "Installing modpack…", null, expect.any(Function));
    stop();
  });

  it("cancel an instance's work by its id", async () => {
    const root = testRoot({ view: "mods" });
    const stop = followProgressToasts(root.store, root.actions, root.text);
    onModpackProgress(root, progress("b", 1, 2));
    const cancel = vi.mocked(progressToast).mock.calls.at(-1)![3]!;
    cancel();
    await answered();
    expect(root.shell.argsOf("cancel_op")).toEqual([{ instanceId: "b" }]);
    stop();
  });
});

describe("auth://microsoft", () => {
  it("shows the code, takes the new store when done, and shows an error", () => {
    const root = testRoot({ msLogin: { status: "starting" } });
    onMicrosoftAuth(root, { phase: "code", user_code: "ABCD", verification_uri: "https://microsoft.com/link", message: "Go" });
    expect(root.store.get().msLogin).toEqual({
      status: "code",
      user_code: "ABCD",
      verification_uri: "https://microsoft.com/link",
      message: "Go",
    });
    const accounts = { accounts: [accountOf({ id: "m", kind: "microsoft" })], selected: "m" };
    onMicrosoftAuth(root, { phase: "done", store: accounts });
    expect(root.store.get()).toMatchObject({ msLogin: null, accounts, recheckSignal: 1 });
    onMicrosoftAuth(root, { phase: "error", message: "denied" });
    expect(root.store.get().msLogin).toEqual({ status: "error", message: "denied" });
  });
});

