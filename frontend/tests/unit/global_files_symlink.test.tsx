import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { toast } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { RootSymlinkCheck } from "../../src/root/symlink_check";
import { useSymlinkSupport, type SymlinkCheck } from "../../src/views/global_files";
import { testRoot } from "./root_fixture";
import { installShellDouble, type ShellDouble } from "./shell_double";
import { click, mount, unmountAll } from "./widgets_render";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

let support: unknown;
let shell: ShellDouble;
let latest: SymlinkCheck;

function Harness({ enabled, onDisable }: { enabled: boolean; onDisable?: () => void }) {
  latest = useSymlinkSupport(enabled, onDisable);
  return <>{latest.symlinkSetupModal}</>;
}

const flush = () =>
  act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });

async function check(): Promise<boolean> {
  let answer: boolean | undefined;
  await act(async () => {
    answer = await latest.ensureSymlinkSupport();
  });
  return answer!;
}

const probes = () => shell.commands().filter((cmd) => cmd === "global_files_symlink_support").length;
const dialog = () => document.querySelector('[role="dialog"]');
const button = (text: string) => [...document.querySelectorAll("button")].find((entry) => entry.textContent?.trim() === text)!;

beforeEach(() => {
  vi.mocked(toast).mockClear();
  shell = installShellDouble({
    global_files_symlink_support: () => {
      if (support instanceof Error) throw support.message;
      return support;
    },
    open_windows_developer_settings: () => null,
  });
});

afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
});

describe("useSymlinkSupport", () => {
  it("opens the set-up dialog and answers false when Windows refuses links", async () => {
    support = { supported: false, windows: true, error: "os error 1314" };
    mount(<Harness enabled={false} />);
    expect(await check()).toBe(false);
    expect(dialog()?.textContent).toContain("Windows needs permission for links");
    expect(dialog()?.querySelector("pre")?.textContent).toBe("os error 1314");
    // No turn-off callback was given, so the dialog does not offer it.
    expect(button("Turn off Global Files")).toBeUndefined();
  });

  it("answers true off Windows, even when the probe reports no support", async () => {
    support = { supported: false, windows: false, error: null };
    mount(<Harness enabled={false} />);
    expect(await check()).toBe(true);
    expect(dialog()).toBeNull();
  });

  it("does not probe again once links were supported, until a probe is forced", async () => {
    support = { supported: true, windows: true, error: null };
    const view = mount(<Harness enabled={false} />);
    expect(await check()).toBe(true);
    expect(await check()).toBe(true);
    expect(probes()).toBe(1);
    // Switching Global Files on forces a fresh probe.
    view.rerender(<Harness enabled />);
    await flush();
    expect(probes()).toBe(2);
  });

  it("shows a failed probe as an error toast and answers false", async () => {
    support = new Error("probe failed");
    mount(<Harness enabled={false} />);
    expect(await check()).toBe(false);
    expect(toast).toHaveBeenCalledWith("probe failed", "error");
    expect(dialog()).toBeNull();
  });

  it("answers true outside the desktop shell without asking", async () => {
    setTransport(null);
    mount(<Harness enabled />);
    expect(await check()).toBe(true);
    expect(probes()).toBe(0);
  });

  it("closes on a successful 'Check again' and keeps the dialog while links are still refused", async () => {
    vi.useFakeTimers();
    support = { supported: false, windows: true, error: null };
    mount(<Harness enabled={false} />);
    await check();
    click(button("Check again"));
    await flush();
    act(() => vi.advanceTimersByTime(300));
    expect(dialog()).not.toBeNull();
    support = { supported: true, windows: true, error: null };
    click(button("Check again"));
    await flush();
    act(() => vi.advanceTimersByTime(300));
    expect(dialog()).toBeNull();
    expect(probes()).toBe(3);
  });

  it("turns Global Files off through the given callback and closes", async () => {
    vi.useFakeTimers();
    support = { supported: false, windows: true, error: null };
    const onDisable = vi.fn();
    mount(<Harness enabled={false} onDisable={onDisable} />);
    await check();
    click(button("Turn off Global Files"));
    act(() => vi.advanceTimersByTime(300));
    expect(onDisable).toHaveBeenCalledTimes(1);
    expect(dialog()).toBeNull();
  });
});

describe("the root's link check", () => {
  it("hands the views the hook's check, and its turn-off saves the settings without Global Files", async () => {
    vi.useFakeTimers();
    setTransport(null);
    support = { supported: false, windows: true, error: null };
    const root = testRoot({}, { global_files_enabled: true }, {
      global_files_symlink_support: () => support,
      save_settings: () => null,
    });
    // The mount's forced probe already finds links refused.
    mount(<RootSymlinkCheck globalFilesEnabled actions={root.actions} />);
    await flush();
    expect(dialog()).not.toBeNull();
    // The views' check is the hook's: it probes again and now finds links allowed.
    support = { supported: true, windows: true, error: null };
    let answer: boolean | undefined;
    await act(async () => {
      answer = await root.actions.ensureSymlinkSupport();
    });
    expect(answer).toBe(true);
    expect(root.shell.argsOf("global_files_symlink_support")).toHaveLength(2);
    click(button("Turn off Global Files"));
    act(() => vi.advanceTimersByTime(300));
    expect(root.store.get().settings?.global_files_enabled).toBe(false);
    await flush();
    expect(root.shell.argsOf("save_settings").at(-1)).toMatchObject({ settings: { global_files_enabled: false } });
  });
});
