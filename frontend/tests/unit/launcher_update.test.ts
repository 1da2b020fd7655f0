import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { dismissToast, progressToast } from "../../src/components/toasts";
import { installLauncherUpdate } from "../../src/components/launcher_update";
import { isCancelled, makeOperationId } from "../../src/components/operation_ids";
import { setTransport } from "../../src/ipc/channel";
import { installShellDouble, wholeAnswers } from "./shell_double";
import { answered, eventually } from "./root_fixture";
import type { UpdaterProgress } from "../../src/api/commands.generated";
import { payloadOf, type Partly } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

beforeEach(() => vi.clearAllMocks());
afterEach(() => {
  setTransport(null);
  vi.unstubAllGlobals();
});

/** An install that runs until the test ends it, with the events the test sends meanwhile. */
async function installing() {
  let finish!: (failure?: string) => void;
  const shell = installShellDouble(wholeAnswers({
    install_update: () =>
      new Promise((done, fail) => (finish = (failure) => (failure === undefined ? done(null) : fail(failure)))),
    cancel_op: () => null,
  }));
  const listener = vi.fn();
  const outcome = installLauncherUpdate("1.2.0", listener);
  await eventually(() => expect(shell.commands()).toContain("install_update"));
  const operationId = shell.argsOf("install_update")[0].operationId as string;
  const progress = (payload: Partly<UpdaterProgress>) =>
    shell.emit("updater://progress", payloadOf("updater://progress", { operation_id: operationId, done: false, installing: false, total: null, ...payload }));
  const lastToast = () => vi.mocked(progressToast).mock.calls.at(-1);
  return { shell, listener, outcome, operationId, key: `${operationId}:update`, progress, finish, lastToast };
}

describe("installLauncherUpdate", () => {
  it("shows the download at once, then follows only its own operation's progress", async () => {
    const run = await installing();
    expect(run.lastToast()).toEqual([run.key, "Downloading Vexorane Launcher v1.2.0", null, expect.any(Function)]);
    const calls = vi.mocked(progressToast).mock.calls.length;
    run.shell.emit("updater://progress", { operation_id: "another", downloaded: 5, total: 10, done: false, installing: false });
    expect(vi.mocked(progressToast).mock.calls).toHaveLength(calls);
    expect(run.listener).not.toHaveBeenCalled();

    run.progress({ downloaded: 50, total: 200 });
    expect(run.lastToast()?.slice(1, 3)).toEqual(["Downloading Vexorane Launcher v1.2.0", 25]);
    expect(run.listener).toHaveBeenLastCalledWith(expect.objectContaining({ downloaded: 50, total: 200 }));
    run.finish();
    await run.outcome;
  });

  it.each([
    ["a total of 0", { downloaded: 10, total: 0 }, null],
    ["no total", { downloaded: 10 }, null],
    ["a null total", { downloaded: 10, total: null }, null],
    ["more than the total", { downloaded: 250, total: 200 }, 100],
  ])("shows no more than it knows with %s", async (_case, payload, percent) => {
    const run = await installing();
    run.progress(payload);
    expect(run.lastToast()).toEqual([run.key, "Downloading Vexorane Launcher v1.2.0", percent, expect.any(Function)]);
    run.finish();
    await run.outcome;
  });

  it("shows the installing step at 100 % without a cancel action", async () => {
    const run = await installing();
    run.progress({ downloaded: 200, total: 200, done: true, installing: true });
    expect(run.lastToast()).toEqual([run.key, "Installing Vexorane Launcher v1.2.0", 100]);
    run.finish();
    await run.outcome;
  });

  it("removes the toast and stops listening after a success", async () => {
    const run = await installing();
    run.finish();
    await expect(run.outcome).resolves.toBeUndefined();
    expect(dismissToast).toHaveBeenCalledWith(run.key);
    const calls = vi.mocked(progressToast).mock.calls.length;
    run.progress({ downloaded: 1, total: 2 });
    expect(vi.mocked(progressToast).mock.calls).toHaveLength(calls);
  });

  it("cancels by its operation id and fails with the failure unchanged", async () => {
    const run = await installing();
    const cancel = run.lastToast()![3]!;
    cancel();
    await answered();
    expect(run.shell.argsOf("cancel_op")).toEqual([{ instanceId: run.operationId }]);
    run.finish("download cancelled");
    await expect(run.outcome).rejects.toBe("download cancelled");
    expect(dismissToast).toHaveBeenCalledWith(run.key);
    expect(isCancelled("download cancelled")).toBe(true);
  });
});

describe("operation ids", () => {
  it("fall back to the prefix, the time and a random fraction without random UUIDs", () => {
    vi.stubGlobal("crypto", {});
    expect(makeOperationId("launcher-update")).toMatch(/^launcher-update-\d+-0\.\d+$/);
  });

  it.each([
    ["Download CANCELLED by user", true],
    [new Error("cancelled"), true],
    ["connection reset", false],
  ])("count %s as a cancellation: %s", (failure, expected) => {
    expect(isCancelled(failure)).toBe(expected);
  });
});
