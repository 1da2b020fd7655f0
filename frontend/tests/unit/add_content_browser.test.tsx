import { act } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { FilterOptions } from "../../src/api/commands.generated";
import { defaultContentFilters } from "../../src/api/content_filters";
import type { BrowseHit } from "../../src/components/browse";
import { toast } from "../../src/components/toasts";
import { setTransport } from "../../src/ipc/channel";
import { AddContentBrowser, type AddContentBrowserProps, type InstalledMaps } from "../../src/views/content/add_content";
import { installShellDouble, wholeAnswers, type Answer, type ShellDouble } from "./shell_double";
import { click, mount, typeText, unmountAll } from "./widgets_render";
import { instanceOf } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

const instance = instanceOf({ id: "inst", name: "Sky", minecraft_version: "1.20.1", loader: "fabric" });
const sodium: BrowseHit = { project_id: "AANobbMI", slug: "sodium", title: "Sodium", source: "modrinth", downloads: 1234 };
const key = "modrinth:AANobbMI";
const versions = [
  { version_id: "v2", version_number: "0.5.8", game_versions: ["1.20.1"], loaders: ["fabric"] },
  { version_id: "v1", version_number: "0.5.3", game_versions: ["1.20.1"], loaders: ["fabric"] },
];
const nothingInstalled: InstalledMaps = { installed: {}, installedPaths: {}, lockedIds: [] };

let shell: ShellDouble;
function shellWith(extra: Record<string, Answer> = {}) {
  shell = installShellDouble(wholeAnswers({
    content_filter_options: (): FilterOptions => ({
      categories: [{ id: "magic", name: "Magic", icon: null }],
      gameVersions: [],
      loaders: [],
      licenses: [],
      sorts: ["relevance"],
      supportsEnvironment: false,
      supportsAdvancedFacets: false,
    }),
    search_content: () => [sodium],
    content_detail: () => ({ title: "Sodium", body: "Fast **rendering**", url: "https://example.org/sodium" }),
    content_versions: () => versions,
    install_content: () => ({ item: { name: "Sodium", path: "/mods/sodium.jar" }, dependencies: [] }),
    install_content_version: () => ({ item: { name: "Sodium" }, dependencies: [] }),
    remove_content: () => null,
    ...extra,
  }));
}

const props = (extra: Partial<AddContentBrowserProps> = {}): AddContentBrowserProps => ({
  instance,
  initialType: null,
  installed: nothingInstalled,
  onClose: vi.fn(),
  onContentChanged: vi.fn(),
  ...extra,
});

const flush = () => act(async () => undefined);
async function wait(ms: number) {
  act(() => void vi.advanceTimersByTime(ms));
  await flush();
  await flush();
}
const buttonNamed = (name: string) =>
  [...document.querySelectorAll<HTMLButtonElement>("button")].find(
    (node) => (node.getAttribute("aria-label") ?? node.textContent?.trim()) === name,
  );
const searchField = () => document.querySelector<HTMLInputElement>('input[type="search"]')!;
const footer = () => document.querySelector(".browse-footer")?.textContent;
const errorBox = () => document.querySelector(".browse-error")?.textContent ?? null;
const versionButtons = () => [...document.querySelectorAll<HTMLButtonElement>(".version-entry .btn")];
const escape = () => act(() => void document.dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", bubbles: true })));

async function open(extra: Partial<AddContentBrowserProps> = {}) {
  const given = props(extra);
  mount(<AddContentBrowser {...given} />);
  await wait(250);
  return given;
}
async function openDetail(extra: Partial<AddContentBrowserProps> = {}) {
  const given = await open(extra);
  click(document.querySelector(".hit-row")!);
  await flush();
  return given;
}

beforeAll(() => import("../../src/components/markdown_render"));
beforeEach(() => {
  vi.useFakeTimers();
  vi.mocked(toast).mockClear();
});
afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
});

describe("search mode", () => {
  it("names the instance's loader in the footer for mods only, and searches the chosen type", async () => {
    shellWith();
    await open();
    expect(footer()).toBe("Only versions compatible with Minecraft 1.20.1 · Fabric are shown.");
    expect(searchField().placeholder).toBe("Search Modrinth for mods…");

    click(buttonNamed("Resource Packs")!);
    await wait(250);
    expect(footer()).toBe("Only versions compatible with Minecraft 1.20.1 are shown.");
    expect(shell.argsOf("search_content").at(-1)).toMatchObject({ instanceId: "inst", projectType: "resourcepack", source: "modrinth" });
  });

  it("keeps the query and resets the filters when the source changes", async () => {
    shellWith();
    await open();
    typeText(searchField(), "sodium");
    await wait(250);
    click(buttonNamed("Magic")!);
    await wait(250);
    expect(shell.argsOf("search_content").at(-1)).toMatchObject({ query: "sodium", filters: { categories: ["magic"] } });

    click(buttonNamed("CurseForge")!);
    await wait(250);
    expect(searchField().value).toBe("sodium");
    expect(shell.argsOf("search_content").at(-1)).toEqual({
      instanceId: "inst",
      query: "sodium",
      projectType: "mod",
      source: "curseforge",
      filters: defaultContentFilters(),
      offset: 0,
    });
    // Options are cached for the page, so the Modrinth ones may come from an earlier dialog.
    expect(shell.argsOf("content_filter_options").at(-1)).toEqual({ instanceId: "inst", projectType: "mod", source: "curseforge" });
  });

  it.each<[string, Answer, [string, string] | null, boolean]>([
    [
      "with dependencies names the answer's item and counts them",
      () => ({ item: { name: "Sodium 0.5" }, dependencies: ["fabric-api"] }),
      ["Installed Sodium 0.5 (+1 dependency)", "success"],
      true,
    ],
    ["without dependencies", () => ({ item: { name: "Sodium" }, dependencies: [] }), ["Installed Sodium", "success"], true],
    ["that is cancelled stays silent", () => { throw "Download cancelled"; }, null, false],
    ["that fails shows the failure", () => { throw "disk full"; }, ["disk full", "error"], false],
  ])("a quick install %s", async (_, answer, shown, marked) => {
    shellWith({ install_content: answer });
    const given = await open();
    await act(async () => buttonNamed("Install latest version")!.click());
    await flush();

    expect(shell.argsOf("install_content")[0]).toMatchObject({ projectId: "AANobbMI", projectType: "mod", source: "modrinth", operationId: expect.any(String) });
    expect(vi.mocked(toast).mock.calls).toEqual(shown ? [shown] : []);
    expect(given.onContentChanged).toHaveBeenCalledTimes(marked ? 1 : 0);
    expect(document.querySelector(".hit-installed") !== null).toBe(marked);
  });
});

describe("project page", () => {
  it("opens from a result and goes back on Escape to the same results without a new search", async () => {
    shellWith();
    const given = await openDetail();
    expect(document.querySelector(".add-content-title")?.textContent).toBe("Sodium");
    expect(document.querySelector(".browse-detail-subtitle")?.textContent).toContain("1.2K downloads · latest 0.5.8");
    expect(shell.argsOf("content_detail")).toEqual([{ instanceId: "inst", projectId: "AANobbMI", source: "modrinth" }]);

    escape();
    await wait(250);
    expect(document.querySelector(".hit-row")).not.toBeNull();
    expect(shell.argsOf("search_content")).toHaveLength(1);
    expect(given.onClose).not.toHaveBeenCalled();
  });

  it.each<[string, InstalledMaps, boolean, string, boolean]>([
    ["locked, with an unlock offered", { installed: { [key]: "v1" }, installedPaths: {}, lockedIds: [key] }, true, "Managed by the modpack - unlock it to add content", true],
    ["locked, without an unlock", { installed: { [key]: "v1" }, installedPaths: {}, lockedIds: [key] }, false, "Managed by the modpack. Unlock it on the Content page to change.", true],
    ["managed by an unlocked pack", { installed: { [key]: "v1" }, installedPaths: {}, lockedIds: [] }, true, "installed", false],
  ])("a project %s", async (_, installed, withUnlock, mainText, versionsDisabled) => {
    shellWith();
    const onUnlock = vi.fn();
    await openDetail({ installed, onUnlock: withUnlock ? onUnlock : undefined });
    expect(document.querySelector(".browse-detail-actions")?.textContent).toContain(mainText);
    expect(buttonNamed("Uninstall")).toBeUndefined();

    click(buttonNamed("Versions")!);
    // The installed version is marked; only the other one has a button.
    expect(versionButtons()).toHaveLength(1);
    expect(versionButtons().every((entry) => entry.disabled)).toBe(versionsDisabled);
    if (withUnlock && versionsDisabled) {
      click(buttonNamed(mainText)!);
      expect(onUnlock).toHaveBeenCalledTimes(1);
    }
  });

  it("refuses an uninstall without a known path and calls nothing", async () => {
    shellWith();
    await openDetail({ installed: { installed: { [key]: "v1" }, installedPaths: { [key]: "" }, lockedIds: [] } });
    click(buttonNamed("Uninstall")!);
    await flush();
    expect(errorBox()).toBe("The installed file could not be found. Refresh the Content page and try again.");
    expect(shell.commands()).not.toContain("remove_content");
  });

  it("uninstalls, then installs again without leaving the page", async () => {
    shellWith();
    const onUninstalled = vi.fn();
    const given = await openDetail({
      installed: { installed: { [key]: "v1" }, installedPaths: { [key]: "/mods/sodium.jar" }, lockedIds: [] },
      onUninstalled,
    });
    await act(async () => buttonNamed("Uninstall")!.click());
    await flush();
    expect(shell.argsOf("remove_content")).toEqual([{ instanceId: "inst", path: "/mods/sodium.jar" }]);
    expect(toast).toHaveBeenLastCalledWith("Uninstalled Sodium", "success");
    expect(onUninstalled).toHaveBeenCalledWith("/mods/sodium.jar");

    await act(async () => buttonNamed("Add")!.click());
    await flush();
    expect(shell.argsOf("install_content")).toHaveLength(1);
    expect(toast).toHaveBeenLastCalledWith("Installed Sodium", "success");
    expect(given.onContentChanged).toHaveBeenCalledTimes(2);
    expect(buttonNamed("Uninstall")).toBeDefined();
  });

  it.each([
    ["a cancelled pick stays silent", "Operation cancelled by user", null],
    ["a failed pick shows its text", "no space left", "no space left"],
  ])("%s and frees the versions", async (_, failure, shown) => {
    shellWith({ install_content_version: () => { throw failure; } });
    await openDetail();
    click(buttonNamed("Versions")!);
    await act(async () => versionButtons()[1].click());
    await flush();
    expect(shell.argsOf("install_content_version")[0]).toMatchObject({ versionId: "v1", projectType: "mod" });
    expect(errorBox()).toBe(shown);
    expect(toast).not.toHaveBeenCalled();
    expect(versionButtons().every((entry) => !entry.disabled)).toBe(true);
  });

  it("opened on one CurseForge project shows that page alone, and back closes the dialog", async () => {
    shellWith();
    const initial: BrowseHit = { project_id: "238222", slug: "238222", title: "JEI", source: "curseforge", project_type: "mod", downloads: 0 };
    const given = await open({ initial });
    expect(shell.commands()).not.toContain("search_content");
    expect(shell.argsOf("content_detail")).toEqual([{ instanceId: "inst", projectId: "238222", source: "curseforge" }]);
    expect(document.querySelector(".add-content .source-badge")?.textContent).toBe("CurseForge");

    click(buttonNamed("Back")!);
    await wait(190);
    expect(given.onClose).toHaveBeenCalledTimes(1);
  });
});
