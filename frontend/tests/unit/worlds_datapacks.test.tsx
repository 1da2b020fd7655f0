import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { DatapackRow, WorldRow } from "../../src/api/worlds";
import { toast } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { DatapacksDialog } from "../../src/views/worlds/datapacks_dialog";
import { button, cleanup, click, press, render, settle } from "./frame_render";
import { installShellDouble, wholeAnswers, type Answer } from "./shell_double";
import { partOf } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

beforeEach(() => vi.mocked(toast).mockClear());
afterEach(() => {
  cleanup();
  setTransport(null);
  vi.useRealTimers();
});

let nextInstance = 0;
const world: WorldRow = partOf<WorldRow>({ folder: "Home", name: "Home World" });

const manual: DatapackRow = partOf<DatapackRow>({ filename: "copied.zip", name: "copied", enabled: false, size_bytes: 2048 });
const folderPack: DatapackRow = partOf<DatapackRow>({ filename: "tweaks", name: "tweaks", enabled: true, is_dir: true });
const linked: DatapackRow = partOf<DatapackRow>({
  filename: "trees.zip",
  name: "trees",
  enabled: true,
  source: "modrinth",
  project_id: "trees-id",
  version_id: "v1",
  title: "Better Trees",
  icon_url: null,
});
const versions = [
  { version_id: "v2", version_number: "2.0", game_versions: ["1.21.1"], loaders: ["datapack"] },
  { version_id: "v1", version_number: "1.0", game_versions: ["1.21.1"], loaders: ["datapack"] },
];
const hit = { project_id: "vein-id", slug: "vein", title: "Vein Miner", description: "Mines veins", downloads: 1500, source: "modrinth" };

function mount(rows: DatapackRow[], answers: Record<string, Answer> = {}) {
  const shell = installShellDouble(wholeAnswers({
    list_datapacks: () => rows,
    content_filter_options: () => ({}),
    content_detail: () => ({ url: "https://modrinth.example/datapack/x" }),
    content_versions: () => versions,
    search_content: () => [hit],
    cached_image: () => null,
    ...answers,
  }));
  const instanceId = `dp-${++nextInstance}`;
  const onClose = vi.fn();
  render(<DatapacksDialog instanceId={instanceId} world={world} onClose={onClose} />);
  return { shell, instanceId, onClose };
}

const rowOf = (name: string) =>
  [...document.querySelectorAll<HTMLElement>(".datapack-row")].find((row) => row.querySelector(".datapack-name")?.textContent === name)!;
const entryOf = (number: string) =>
  [...document.querySelectorAll<HTMLElement>(".version-entry")].find((entry) => entry.querySelector(".version-entry-name")?.textContent === number)!;
const dialog = () => document.querySelector<HTMLElement>(".datapacks-dialog")!;
const accent = () => dialog().style.getPropertyValue("--color-vizad-500");
const text = () => document.body.textContent ?? "";
/** Past the search field's debounce. */
const debounced = () => act(() => vi.advanceTimersByTimeAsync(300));

describe("the installed tab", () => {
  it("shows linked datapacks with their source and opens only those", async () => {
    mount([manual, folderPack, linked]);
    await settle();
    expect(rowOf("copied").className).toContain("disabled");
    expect(rowOf("copied").querySelector(".datapack-sub")!.textContent).toBe("2.0 KB · disabled");
    expect(rowOf("tweaks").querySelector(".datapack-sub")!.textContent).toBe("folder");
    expect(rowOf("copied").querySelector<HTMLButtonElement>(".datapack-name")!.disabled).toBe(true);
    expect(rowOf("copied").querySelector(".source-badge")).toBeNull();
    expect(rowOf("trees").querySelector(".source-badge")?.textContent).toBe("Modrinth");

    click(rowOf("trees").querySelector(".datapack-name")!);
    await settle();
    expect(document.querySelector(".browse-detail-title")?.textContent).toBe("Better Trees");
  });

  it("switches and removes, then lists again; a refused switch leaves the list", async () => {
    let refuse = false;
    const { shell, instanceId } = mount([manual], {
      set_datapack_enabled: () => {
        if (refuse) throw "invalid datapack name";
        return null;
      },
      remove_datapack: () => null,
    });
    await settle();
    click(rowOf("copied").querySelector('[role="switch"]')!);
    await settle();
    expect(shell.argsOf("set_datapack_enabled")).toEqual([{ instanceId, world: "Home", filename: "copied.zip", enabled: true }]);
    click(button("Remove copied"));
    await settle();
    expect(shell.argsOf("remove_datapack")).toEqual([{ instanceId, world: "Home", filename: "copied.zip" }]);
    expect(shell.argsOf("list_datapacks")).toHaveLength(3);

    refuse = true;
    click(rowOf("copied").querySelector('[role="switch"]')!);
    await settle();
    expect(shell.argsOf("list_datapacks")).toHaveLength(3);
    expect(toast).not.toHaveBeenCalled();
  });

  it("an empty world offers the browse tab", async () => {
    mount([]);
    await settle();
    expect(text()).toContain("No datapacks in this world yet.");
    vi.useFakeTimers();
    click(button("Browse datapacks"));
    await debounced();
    expect(dialog().dataset.tab).toBe("browse");
  });
});

describe("the detail", () => {
  it.each([
    ["an older version", "v1", true],
    ["the newest version", "v2", false],
  ])("with %s installed: Installed, update mark, and Switch on the other entries", async (_, installedVersion, update) => {
    mount([{ ...linked, version_id: installedVersion }]);
    await settle();
    click(rowOf("trees").querySelector(".datapack-name")!);
    await settle();
    const marks = document.querySelector(".datapack-detail-marks")!.textContent;
    expect(marks).toContain("Installed");
    expect(marks.includes("Update available")).toBe(update);
    const other = installedVersion === "v1" ? "2.0" : "1.0";
    expect(entryOf(installedVersion === "v1" ? "1.0" : "2.0").textContent).toContain("Installed");
    expect(entryOf(other).querySelector(".btn")?.textContent).toBe("Switch");
    expect(button("Uninstall")).toBeTruthy();
  });

  it("a version pick installs into the world, lists again and closes the detail", async () => {
    const { shell, instanceId } = mount([linked], { install_datapack: () => null });
    await settle();
    click(rowOf("trees").querySelector(".datapack-name")!);
    await settle();
    click(entryOf("2.0").querySelector(".btn")!);
    await settle();
    expect(shell.argsOf("install_datapack")).toEqual([
      { instanceId, world: "Home", source: "modrinth", projectId: "trees-id", versionId: "v2", operationId: expect.any(String) },
    ]);
    expect(toast).toHaveBeenCalledWith("Updated in Home World", "success");
    expect(document.querySelector(".browse-detail")).toBeNull();
    expect(shell.argsOf("list_datapacks")).toHaveLength(2);
  });

  it.each([
    ["a failure shows its text", "No datapack version for Minecraft 1.21.1", [["No datapack version for Minecraft 1.21.1", "error"]]],
    ["a cancellation is silent", "download cancelled", []],
  ])("%s", async (_, failure, toasts) => {
    mount([linked], {
      install_datapack: () => {
        throw failure;
      },
    });
    await settle();
    click(rowOf("trees").querySelector(".datapack-name")!);
    await settle();
    click(entryOf("2.0").querySelector(".btn")!);
    await settle();
    expect(vi.mocked(toast).mock.calls).toEqual(toasts);
    expect(document.querySelector(".browse-detail")).not.toBeNull();
  });

  it("uninstalls the installed file", async () => {
    const { shell, instanceId } = mount([linked], { remove_datapack: () => null });
    await settle();
    click(rowOf("trees").querySelector(".datapack-name")!);
    await settle();
    click(button("Uninstall"));
    await settle();
    expect(shell.argsOf("remove_datapack")).toEqual([{ instanceId, world: "Home", filename: "trees.zip" }]);
    expect(toast).toHaveBeenCalledWith("Removed from Home World", "success");
  });
});

describe("the browse tab", () => {
  it("searches and takes the source's colours only while it is shown", async () => {
    vi.useFakeTimers();
    const { shell, instanceId } = mount([linked], { search_content: () => [hit, { project_id: "trees-id", title: "Better Trees", source: "modrinth" }] });
    await settle();
    await debounced();
    expect(accent()).toBe("");
    expect(shell.argsOf("search_content")).toEqual([]);

    click(button("Browse"));
    await debounced();
    const modrinth = accent();
    expect(modrinth).not.toBe("");
    expect(shell.argsOf("search_content")).toEqual([expect.objectContaining({ instanceId, projectType: "datapack", source: "modrinth", offset: 0 })]);
    // Marked by the world's linked datapack with the same key.
    const marked = [...document.querySelectorAll(".hit-row")].map((row) => row.querySelector(".hit-installed") !== null);
    expect(marked).toEqual([false, true]);

    click(button("CurseForge"));
    await debounced();
    expect(accent()).not.toBe(modrinth);
    expect(shell.argsOf("search_content").at(-1)).toMatchObject({ source: "curseforge" });
    expect(shell.argsOf("content_filter_options").at(-1)).toEqual({ instanceId, projectType: "datapack", source: "curseforge" });

    click(button("Installed"));
    expect(accent()).toBe("");
  });

  it("a hit not installed offers Add; Escape leaves the detail first, then the dialog", async () => {
    vi.useFakeTimers();
    const { onClose } = mount([linked]);
    await settle();
    click(button("Browse"));
    await debounced();
    click(document.querySelector(".hit-row")!);
    await settle();
    expect(document.querySelector(".browse-detail-title")?.textContent).toBe("Vein Miner");
    expect(entryOf("2.0").querySelector(".btn")?.textContent).toBe("Add");
    expect(() => button("Uninstall")).toThrow();

    press("Escape");
    expect(document.querySelector(".browse-detail")).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    press("Escape");
    await act(() => vi.advanceTimersByTimeAsync(200));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
