import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { toast } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import type { DownloadEntry } from "../../src/views/schematics/browser/browser_types";
import { DownloadWatcherDialog } from "../../src/views/schematics/browser/download_watcher";
import { DownloadWatcher, pollInterval, type WatcherDeps } from "../../src/views/schematics/browser/download_watcher_rules";
import { installShellDouble, wholeAnswers, type ShellDouble } from "./shell_double";
import { click, mount, unmountAll } from "./widgets_render";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

const flush = () => act(async () => undefined);
async function tick(ms = pollInterval) {
  await act(async () => void (await vi.advanceTimersByTimeAsync(ms)));
}

/** A watcher over one folder whose scan answers the current `files`. */
function watcherWith(importFile: WatcherDeps["importFile"] = async () => undefined) {
  const files = new Map<string, [number, number]>();
  const deps = {
    scan: vi.fn(async () => [...files].map(([path, [size, time]]): DownloadEntry => [path.split("/").pop()!, path, size, time])),
    importFile: vi.fn(importFile),
    onImported: vi.fn(),
    onGaveUp: vi.fn(),
    onChange: vi.fn(),
  };
  const watcher = new DownloadWatcher(deps);
  watcher.setFolders(["/home/u/Downloads"]);
  return { watcher, deps, files };
}

beforeEach(() => {
  vi.useFakeTimers();
  vi.mocked(toast).mockClear();
});
afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
});

describe("download watcher polling", () => {
  it("ignores files present at Continue and imports a new one after two equal polls", async () => {
    const { watcher, deps, files } = watcherWith();
    files.set("/home/u/Downloads/old.nbt", [100, 1]);
    await watcher.start();
    files.set("/home/u/Downloads/castle.schem", [10, 5]);
    await tick(0);
    await tick();
    // Still growing between these polls.
    files.set("/home/u/Downloads/castle.schem", [20, 6]);
    await tick();
    expect(deps.importFile).not.toHaveBeenCalled();
    await tick();
    expect(deps.importFile).toHaveBeenCalledTimes(1);
    expect(deps.importFile).toHaveBeenCalledWith("/home/u/Downloads/castle.schem");
    expect(deps.onImported).toHaveBeenCalledTimes(1);
    // Watching ends with the import: no more scans.
    const scans = deps.scan.mock.calls.length;
    await tick(pollInterval * 3);
    expect(deps.scan).toHaveBeenCalledTimes(scans);
  });

  it("skips empty files and does not poll without a folder", async () => {
    const { watcher, deps, files } = watcherWith();
    watcher.setFolders([]);
    await watcher.start();
    const scans = deps.scan.mock.calls.length;
    await tick(pollInterval * 3);
    expect(deps.scan).toHaveBeenCalledTimes(scans);
    watcher.setFolders(["/d"]);
    files.set("/d/empty.nbt", [0, 1]);
    await tick(pollInterval * 3);
    expect(deps.importFile).not.toHaveBeenCalled();
  });

  it("stops retrying a file after three failures with one toast", async () => {
    const { watcher, deps, files } = watcherWith(async () => {
      throw new Error("corrupt file");
    });
    await watcher.start();
    files.set("/home/u/Downloads/bad.nbt", [10, 1]);
    await tick(pollInterval * 12);
    expect(deps.importFile).toHaveBeenCalledTimes(3);
    expect(deps.onGaveUp).toHaveBeenCalledTimes(1);
    expect(deps.onImported).not.toHaveBeenCalled();
  });

  it("puts a cancelled import on the ignored list without a toast", async () => {
    const { watcher, deps, files } = watcherWith(async () => {
      throw new Error("Operation cancelled");
    });
    await watcher.start();
    files.set("/home/u/Downloads/a.nbt", [10, 1]);
    await tick(pollInterval * 8);
    expect(deps.importFile).toHaveBeenCalledTimes(1);
    expect(deps.onGaveUp).not.toHaveBeenCalled();
  });

  it("runs one import at a time, even when another file is complete", async () => {
    let finish: () => void = () => undefined;
    const { watcher, deps, files } = watcherWith(() => new Promise<void>((resolve) => (finish = resolve)));
    await watcher.start();
    files.set("/home/u/Downloads/a.nbt", [10, 1]);
    files.set("/home/u/Downloads/b.nbt", [10, 1]);
    await tick(pollInterval * 6);
    void watcher.importPath("/picked/c.nbt");
    expect(deps.importFile).toHaveBeenCalledTimes(1);
    expect(watcher.view().importing).toBe(true);
    finish();
    await flush();
    expect(deps.onImported).toHaveBeenCalledTimes(1);
  });
});

describe("download watcher dialog", () => {
  let shell: ShellDouble;
  const target = { id: "1234", title: "Castle", pageUrl: "https://mcs.example/schematic/1234/", format: "litematic" };
  const button = (name: string) =>
    [...document.querySelectorAll<HTMLButtonElement>("button")].find((node) => node.textContent?.trim() === name)!;

  it("watches the stored folders, adds a picked folder through the settings save and imports a finished file", async () => {
    let scanned: DownloadEntry[] = [["old.nbt", "/dl/old.nbt", 5, 1]];
    shell = installShellDouble(wholeAnswers({
      get_settings: () => ({ manual_download_folders: ["/dl"] }),
      default_download_dir: () => "/home/u/Downloads",
      scan_schematic_downloads: () => scanned,
      "plugin:opener|open_url": () => null,
      "plugin:dialog|open": () => "/extra",
      "plugin:event|listen": () => 1,
      "plugin:event|unlisten": () => null,
      import_schematic: () => null,
      cancel_schematic_operation: () => null,
    }));
    const onSaveSettings = vi.fn();
    const onImported = vi.fn();
    const onClose = vi.fn();
    mount(<DownloadWatcherDialog instanceId="inst" target={target} onClose={onClose} onImported={onImported} onSaveSettings={onSaveSettings} />);
    await flush();
    await flush();
    click(button("Continue to download page"));
    await flush();
    await flush();
    expect(shell.argsOf("plugin:opener|open_url")).toEqual([{ url: target.pageUrl }]);
    expect(document.body.textContent).toContain("Download from Minecraft Schematics");

    click(button("Add folder"));
    await flush();
    await flush();
    expect(onSaveSettings).toHaveBeenCalledWith({ manual_download_folders: ["/dl", "/extra"] });
    expect(shell.argsOf("plugin:dialog|open")[0]).toMatchObject({ options: { directory: true } });

    scanned = [...scanned, ["castle.litematic", "/dl/castle.litematic", 42, 9]];
    await tick(pollInterval * 2);
    await flush();
    expect(shell.argsOf("import_schematic")).toEqual([
      expect.objectContaining({ instanceId: "inst", path: "/dl/castle.litematic", provider: "minecraft-schematics", projectId: "1234", targetFormat: "litematic" }),
    ]);
    expect(onImported).toHaveBeenCalledTimes(1);
    expect(toast).toHaveBeenCalledWith("Schematic added to the instance", "success");
  });

  it("falls back to the download folder and keeps the page buttons off without a site", async () => {
    shell = installShellDouble(wholeAnswers({
      get_settings: () => {
        throw "unreadable";
      },
      default_download_dir: () => "/home/u/Downloads",
      scan_schematic_downloads: () => [],
    }));
    mount(
      <DownloadWatcherDialog
        instanceId="inst"
        target={{ ...target, pageUrl: null }}
        onClose={vi.fn()}
        onImported={vi.fn()}
        onSaveSettings={vi.fn()}
      />,
    );
    await flush();
    await flush();
    expect(button("Continue to download page").disabled).toBe(true);
  });
});
