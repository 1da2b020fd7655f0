import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { LauncherSettings } from "../../src/api/types";
import { AddInstanceDialog } from "../../src/dialogs/add_instance/add_instance_dialog";
import { ManualDownloadsStep } from "../../src/dialogs/add_instance/manual_downloads_step";
import { manualPollInterval } from "../../src/dialogs/add_instance/use_manual_downloads";
import type { BlockedFile } from "../../src/dialogs/add_instance/preflight";
import { setTransport } from "../../src/ipc/channel";
import { button, cleanup, click, render, settle } from "./frame_render";
import { addInstanceProps } from "./add_instance_props";
import { installShellDouble, wholeAnswers, type Answer } from "./shell_double";
import { settingsOf } from "./records";

afterEach(() => {
  cleanup();
  setTransport(null);
  vi.useRealTimers();
});

const needed = (filename: string, sha1: string | null): BlockedFile => ({
  id: filename,
  name: filename.replace(".jar", ""),
  filename,
  url: `https://cf.example/${filename}`,
  sha1,
  required: true,
});

const alpha = needed("Alpha-1.2.jar", "aa11");
const beta = needed("beta.jar", null);
const text = () => document.body.textContent ?? "";

/** The shell's pickers: a folder when a folder is asked for, else the given jar. */
const picker = (folder: string | null, jar: string | null): Answer => (args) =>
  (args.options as { directory?: boolean }).directory ? folder : jar;

function mountStep(answers: Record<string, Answer>, folders: string[], blocked = [alpha, beta]) {
  const shell = installShellDouble(wholeAnswers(answers));
  const props = { onBack: vi.fn(), onConfirm: vi.fn(), onFoldersChange: vi.fn() };
  render(<ManualDownloadsStep title="Cosy" blocked={blocked} initialFolders={folders} busy={false} {...props} />);
  return { shell, props };
}

const tick = async () => {
  act(() => vi.advanceTimersByTime(manualPollInterval));
  await settle();
};

describe("the poll of the watched folders", () => {
  it("sends the missing files with the current folders until all are found, and continues in the needed order", async () => {
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    const found: [string, string][][] = [[["beta.jar", "/dl/beta.jar"]], [["Alpha-1.2.jar", "/dl/Alpha-1.2.jar"]]];
    const { shell, props } = mountStep({ scan_manual_mods: () => found.shift() ?? [] }, ["/dl"]);
    await settle();
    expect(text()).toContain("Files needed (1/2)");
    expect(button("Waiting for the remaining downloads…").disabled).toBe(true);
    await tick();
    await tick();
    expect(shell.argsOf("scan_manual_mods")).toEqual([
      { folders: ["/dl"], wanted: [{ filename: "Alpha-1.2.jar", sha1: "aa11" }, { filename: "beta.jar", sha1: null }] },
      { folders: ["/dl"], wanted: [{ filename: "Alpha-1.2.jar", sha1: "aa11" }] },
    ]);
    click(button("Continue install"));
    expect(props.onConfirm).toHaveBeenCalledWith([
      ["Alpha-1.2.jar", "/dl/Alpha-1.2.jar"],
      ["beta.jar", "/dl/beta.jar"],
    ]);
  });

  it("sends nothing without folders, also once the last one is removed", async () => {
    vi.useFakeTimers({ toFake: ["setInterval", "clearInterval"] });
    const { shell, props } = mountStep({ scan_manual_mods: () => [] }, ["/home/me/Downloads"]);
    await settle();
    expect(shell.argsOf("scan_manual_mods")).toHaveLength(1);
    click(button("Stop watching"));
    expect(props.onFoldersChange).toHaveBeenCalledWith([]);
    expect(text()).toContain("No folders watched. Add one, or add jars individually.");
    await tick();
    await tick();
    expect(shell.argsOf("scan_manual_mods")).toHaveLength(1);
  });

  it("counts a failed scan as nothing found", async () => {
    mountStep({ scan_manual_mods: () => { throw "permission denied"; } }, ["/dl"]);
    await settle();
    expect(text()).toContain("Files needed (0/2)");
  });
});

describe("adding a file by hand", () => {
  it.each([
    { name: "a name that differs only in case, with the right SHA-1", path: "C:\\Users\\me\\ALPHA-1.2.JAR", valid: true, found: 1, warning: false },
    { name: "a matching name whose file is bad", path: "/tmp/alpha-1.2.jar", valid: false, found: 0, warning: true },
    { name: "a failed check", path: "/tmp/alpha-1.2.jar", valid: "fail", found: 0, warning: true },
  ])("$name", async ({ path, valid, found, warning }) => {
    const { shell } = mountStep(
      {
        scan_manual_mods: () => [],
        "plugin:dialog|open": picker(null, path),
        validate_manual_mod: () => {
          if (valid === "fail") throw "io error";
          return valid;
        },
      },
      [],
    );
    click(button("Add file"));
    await settle();
    expect(shell.argsOf("validate_manual_mod")).toEqual([{ path, sha1: "aa11" }]);
    expect(text()).toContain(`Files needed (${found}/2)`);
    expect(text().includes("Alpha-1.2.jar looks empty or corrupt. Please download it again.")).toBe(warning);
  });

  it.each([
    { name: "a jar that no needed file names", jar: "/tmp/other.jar" },
    { name: "a cancelled picker", jar: null },
  ])("does nothing for $name", async ({ jar }) => {
    const { shell } = mountStep({ scan_manual_mods: () => [], "plugin:dialog|open": picker(null, jar) }, []);
    click(button("Add file"));
    await settle();
    expect(shell.commands()).not.toContain("validate_manual_mod");
    expect(text()).toContain("Files needed (0/2)");
  });
});

describe("the watched folders in the dialog", () => {
  const pack = { optional: [], blocked: [{ id: "r", name: "Req", filename: "req.jar", url: "https://cf.example/req", sha1: null, required: true }] };

  function openDialog(settings: Partial<LauncherSettings> | null, answers: Record<string, Answer>) {
    const shell = installShellDouble(wholeAnswers({
      search_modpacks: () => [],
      modpack_filter_options: () => ({}),
      preflight_modpack_file: () => pack,
      default_download_dir: () => "/home/me/Downloads",
      scan_manual_mods: () => [],
      ...answers,
    }));
    const applySettings = vi.fn();
    const props = addInstanceProps({ settings: settings && settingsOf(settings), applySettings, initialTab: "curseforge" });
    render(<AddInstanceDialog {...props} />);
    return { shell, applySettings, props };
  }

  const folderPaths = () => [...document.querySelectorAll(".preflight-folder .preflight-path")].map((entry) => entry.textContent);

  it.each([
    { name: "no stored list watches the default download folder", settings: { manual_download_folders: [] }, shown: ["/home/me/Downloads"], asked: true },
    { name: "settings not loaded yet count as no list", settings: null, shown: ["/home/me/Downloads"], asked: true },
    { name: "a stored list is used as it is", settings: { manual_download_folders: ["/mnt/mods"] }, shown: ["/mnt/mods"], asked: false },
  ])("$name", async ({ settings, shown, asked }) => {
    const { shell } = openDialog(settings, { "plugin:dialog|open": () => "/packs/Cosy.zip" });
    click(button("Upload a .mrpack / CurseForge .zip instead"));
    await settle();
    expect(folderPaths()).toEqual(shown);
    expect(shell.commands().includes("default_download_dir")).toBe(asked);
    expect(shell.argsOf("scan_manual_mods")[0]).toEqual({ folders: shown, wanted: [{ filename: "req.jar", sha1: null }] });
  });

  it("saves every change of the list through the root, ignoring a folder already watched", async () => {
    const folders = ["/mnt/mods", "/mnt/new"];
    const { applySettings, props } = openDialog(
      { manual_download_folders: ["/mnt/mods"] },
      {
        "plugin:dialog|open": (args) => ((args.options as { directory?: boolean }).directory ? folders.shift() : "/packs/Cosy.zip"),
        scan_manual_mods: (args) => ((args.folders as string[]).includes("/mnt/new") ? [["req.jar", "/mnt/new/req.jar"]] : []),
      },
    );
    click(button("Upload a .mrpack / CurseForge .zip instead"));
    await settle();
    click(button("Add folder"));
    await settle();
    expect(applySettings).not.toHaveBeenCalled();
    click(button("Add folder"));
    await settle();
    expect(applySettings).toHaveBeenLastCalledWith({ manual_download_folders: ["/mnt/mods", "/mnt/new"] });
    click(document.querySelector<HTMLButtonElement>('.preflight-folder button[aria-label="Stop watching"]')!);
    expect(applySettings).toHaveBeenLastCalledWith({ manual_download_folders: ["/mnt/new"] });
    expect(props.onInstallModpackFile).not.toHaveBeenCalled();
  });

  it("installs with the found files once every one has arrived", async () => {
    const { props } = openDialog(
      { manual_download_folders: ["/dl"] },
      { "plugin:dialog|open": () => "/packs/Cosy.zip", scan_manual_mods: () => [["req.jar", "/dl/req.jar"]] },
    );
    click(button("Upload a .mrpack / CurseForge .zip instead"));
    await settle();
    click(button("Continue install"));
    expect(props.onInstallModpackFile).toHaveBeenCalledWith("curseforge", "/packs/Cosy.zip", "Cosy", [], [["req.jar", "/dl/req.jar"]]);
    expect(text()).not.toContain("Manual downloads required");
  });
});
