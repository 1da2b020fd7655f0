import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Instance } from "../../src/api/types";
import { toast } from "../../src/components/toasts";
import { receiveReply, setTransport, type ShellRequest } from "../../src/ipc/channel";
import { ContentScreen, type ContentScreenProps } from "../../src/views/content";
import type { InstalledContent } from "../../src/views/content/content_types";
import { button, cleanup, click, render, settle, type } from "./frame_render";
import { installShellDouble, wholeAnswers, type Answer } from "./shell_double";
import { recordOf } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

// The browser is another screen: here only what it is opened with matters.
const browserProps = vi.hoisted(() => ({ last: null as Record<string, unknown> | null }));
vi.mock("../../src/views/content/add_content", () => ({
  AddContentBrowser: (props: Record<string, unknown>) => {
    browserProps.last = props;
    return null;
  },
}));

beforeEach(() => {
  browserProps.last = null;
  vi.mocked(toast).mockClear();
});
afterEach(() => {
  cleanup();
  setTransport(null);
  localStorage.clear();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

let nextInstance = 0;
/** A fresh instance id per test: the list cache lives for the whole run. */
const freshId = () => `inst-${++nextInstance}`;

const row = (filename: string, change: Partial<InstalledContent> = {}): InstalledContent =>
  recordOf<InstalledContent>("InstalledContent", {
  path: `/mods/${filename}`,
  filename,
  name: filename.replace(/\..*$/, ""),
  title: null,
  icon_url: "https://cdn.example/icon.png",
  side: "both",
  source: "local",
  category: "mods",
  enabled: true,
  managed: false,
  ...change,
});

const userMod = row("sodium-0.5.jar", { title: "Sodium", project_id: "AANobbMI", source: "modrinth", version_id: "v05", version: "0.5" });
const packMod = row("jei-15.jar", { title: "JEI", project_id: "238222", source: "curseforge", managed: true });

function mount(answers: Record<string, Answer>, change: Partial<ContentScreenProps> = {}) {
  const shell = installShellDouble(wholeAnswers({ cached_image: () => null, mod_info: () => ({}), ...answers }));
  const instanceId = change.instanceId ?? freshId();
  const props: ContentScreenProps = {
    instance: { id: instanceId, name: "Sky" } as Instance,
    instanceId,
    packName: "Sky",
    mc: "1.20.1",
    loader: "fabric",
    locked: true,
    shared: false,
    sharedInstall: false,
    embedded: false,
    onContentChanged: vi.fn(),
    onToggleLock: vi.fn(),
    ...change,
  };
  const view = render(<ContentScreen {...props} />);
  return { shell, props, view, rerender: (next: Partial<ContentScreenProps>) => view.rerender(<ContentScreen {...props} {...next} />) };
}

const rowByName = (name: string) =>
  [...document.querySelectorAll<HTMLElement>(".content-item")].find((item) => item.querySelector(".content-row-title")?.textContent === name)!;
const buttonsOf = (item: HTMLElement) =>
  [...item.querySelectorAll<HTMLButtonElement>(".content-row-controls button")].map((entry) => entry.getAttribute("aria-label") ?? entry.textContent);
const shownNames = () => [...document.querySelectorAll(".content-row-title")].map((entry) => entry.textContent);
const text = () => document.body.textContent ?? "";

describe("loading the list", () => {
  it("shows skeletons, then the rows, dressing bare ones from mod_info and caching the answer", async () => {
    const bare = row("lithium.jar", { project_id: "gvQqBUqZ", source: "modrinth", icon_url: null, version: "0.11" });
    const { shell } = mount({
      list_mods: () => [bare, userMod],
      mod_info: () => ({ title: "Lithium", icon_url: "https://cdn.example/l.png", version: "9.9" }),
    });
    expect(document.querySelectorAll(".content-skeleton")).toHaveLength(9);
    expect(text()).toContain("Loading…");
    await settle();
    await settle();
    expect(shownNames()).toEqual(["Lithium", "Sodium"]);
    expect(rowByName("Lithium").querySelector(".content-row-version")?.textContent).toBe("0.11");
    expect(shell.argsOf("mod_info")).toEqual([{ instanceId: expect.any(String), source: "modrinth", projectId: "gvQqBUqZ", versionId: null }]);
    expect(JSON.parse(localStorage.getItem("mi:modrinth:gvQqBUqZ:")!)).toMatchObject({ title: "Lithium" });
    expect(text()).toContain("2 installed");
  });

  it("shows a known instance's list at once on reopening while it reloads, and keeps it on a failed reload", async () => {
    const instanceId = freshId();
    const first = mount({ list_mods: () => [userMod] }, { instanceId });
    await settle();
    first.view.unmount();
    const again = mount({ list_mods: () => { throw "disk unreadable"; } }, { instanceId });
    expect(shownNames()).toEqual(["Sodium"]);
    await settle();
    expect(shownNames()).toEqual(["Sodium"]);
    expect(document.querySelector(".content-error")?.textContent).toBe("disk unreadable");
    expect(again.shell.commands()).toContain("list_mods");
  });

  it("reloads when the lock changes, and drops the answer for an instance no longer shown", async () => {
    const held: ShellRequest[] = [];
    setTransport((request) => {
      if (request.cmd === "list_mods") held.push(request);
      else queueMicrotask(() => receiveReply(request.id, true, null));
    });
    const first = freshId();
    const second = freshId();
    const props = { instance: { id: first, name: "A" } as Instance, instanceId: first, packName: "A", mc: "1.20.1", loader: "fabric", locked: true, shared: false, sharedInstall: false, embedded: false, onContentChanged: vi.fn(), onToggleLock: vi.fn() };
    const view = render(<ContentScreen {...props} />);
    view.rerender(<ContentScreen {...props} locked={false} />);
    expect(held).toHaveLength(2);
    view.rerender(<ContentScreen {...props} locked={false} instanceId={second} />);
    expect(held.map((request) => request.args.instanceId)).toEqual([first, first, second]);
    await act(async () => receiveReply(held[1].id, true, [userMod]));
    await settle();
    expect(shownNames()).toEqual([]);
    await act(async () => receiveReply(held[2].id, true, [packMod]));
    await settle();
    expect(shownNames()).toEqual(["JEI"]);
  });
});

describe("rows and the pack's lock", () => {
  it.each<[string, Partial<ContentScreenProps>, string[]]>([
    ["locked", { locked: true }, []],
    ["unlocked", { locked: false }, ["Change version", "Enable JEI"]],
    ["shared and unlocked", { locked: false, shared: true }, []],
  ])("a managed row of a %s pack offers %j", async (_, change, controls) => {
    mount({ list_mods: () => [{ ...packMod, enabled: false }, userMod] }, change);
    await settle();
    expect(rowByName("JEI").querySelector(".content-tag")?.textContent).toBe("Modpack");
    expect(buttonsOf(rowByName("JEI")).filter((name) => name !== null)).toEqual(controls);
    // The user's own rows allow everything, whatever the lock.
    expect(buttonsOf(rowByName("Sodium"))).toEqual(["Change version", "Remove Sodium", "Disable Sodium"]);
  });

  it.each<[string, Partial<ContentScreenProps>, string | null, string[]]>([
    ["locked", { locked: true }, "Unlock to disable / re-version modpack content (pauses auto-updates)", ["Locked"]],
    ["a locked share install", { locked: true, sharedInstall: true }, "Fork this shared pack into an independent instance", ["Locked"]],
    ["unlocked", { locked: false }, "Lock to restore managed modpack content and auto-updates", ["Unlocked", "· unlocked"]],
    ["hosted", { locked: false, shared: true }, null, ["Shared pack"]],
  ])("the header of a %s pack", async (_, change, lockTitle, texts) => {
    mount({ list_mods: () => [userMod] }, change);
    await settle();
    const lock = [...document.querySelectorAll<HTMLButtonElement>(".content-head button")].find((entry) => /Locked|Unlocked/.test(entry.textContent ?? ""));
    expect(lock?.title ?? null).toBe(lockTitle);
    for (const shown of texts) expect(document.querySelector(".content-head")?.textContent).toContain(shown);
    if (change.shared) expect(text()).not.toContain("· unlocked");
  });

  it("asks before unlocking, and locks again at once", async () => {
    vi.useFakeTimers();
    const { props, rerender, shell } = mount({ list_mods: () => [packMod] });
    await settle();
    click(button("Locked"));
    expect(text()).toContain("Unlock the modpack?");
    click(button("Unlock anyway"));
    await act(async () => vi.advanceTimersByTime(200));
    expect(props.onToggleLock).toHaveBeenCalledTimes(1);
    expect(text()).not.toContain("Unlock the modpack?");
    rerender({ locked: false });
    await settle();
    expect(shell.argsOf("list_mods")).toHaveLength(2);
    click(button("Unlocked"));
    expect(props.onToggleLock).toHaveBeenCalledTimes(2);
  });

  it("opens the browser on a row's project, Modrinth for a local file, with the maps and the tab's type", async () => {
    const local = row("cool.jar", { project_id: "P9", name: "Cool", source: "local" });
    mount({ list_mods: () => [local, packMod] });
    await settle();
    click(rowByName("Cool").querySelector(".content-row")!);
    expect(browserProps.last).toMatchObject({
      initial: { project_id: "P9", slug: "P9", title: "Cool", source: "modrinth", downloads: 0 },
      initialType: "mod",
      installed: { installedPaths: { "local:P9": "/mods/cool.jar" }, lockedIds: ["curseforge:238222"] },
    });
    expect(typeof browserProps.last?.onUnlock).toBe("function");
  });
});

describe("changes", () => {
  it("switches a row at once and reloads with the error when the switch fails", async () => {
    let listed = 0;
    const { props, shell } = mount({
      list_mods: () => (listed++, [userMod]),
      set_content_enabled: () => { throw "file in use"; },
    });
    await settle();
    click(button("Disable Sodium"));
    expect(rowByName("Sodium").classList.contains("disabled")).toBe(true);
    await settle();
    expect(shell.argsOf("set_content_enabled")).toEqual([{ instanceId: props.instanceId, path: "/mods/sodium-0.5.jar", enabled: false }]);
    expect(document.querySelector(".content-error")?.textContent).toBe("file in use");
    await settle();
    expect(listed).toBe(2);
    expect(rowByName("Sodium").classList.contains("disabled")).toBe(false);
    expect(props.onContentChanged).not.toHaveBeenCalled();
  });

  it("removes a row without asking and tells the root", async () => {
    const { props, shell } = mount({ list_mods: () => [userMod], remove_content: () => null });
    await settle();
    click(button("Remove Sodium"));
    expect(shownNames()).toEqual([]);
    expect(text()).toContain("Nothing installed yet - press Play to install the modpack.");
    expect(button("Export").disabled).toBe(true);
    await settle();
    expect(shell.argsOf("remove_content")).toEqual([{ instanceId: props.instanceId, path: "/mods/sodium-0.5.jar" }]);
    expect(props.onContentChanged).toHaveBeenCalledTimes(1);
  });

  it.each<[string, Answer, string | null, string | null]>([
    ["with dependencies", () => ({ item: {}, dependencies: ["fabric-api", "cloth-config"] }), "Sodium updated (+2 dependencies)", null],
    ["without dependencies", () => ({ item: {}, dependencies: [] }), "Sodium updated", null],
    ["cancelled", () => { throw "Download cancelled"; }, null, null],
    ["failed", () => { throw "hash mismatch"; }, null, "hash mismatch"],
  ])("picks another version %s", async (_, install, message, error) => {
    const { props, shell } = mount({
      list_mods: () => [userMod],
      content_versions: () => [
        { version_id: "v06", version_number: "0.6", game_versions: ["1.20.1"], loaders: ["fabric"] },
        { version_id: "v05", version_number: "0.5", game_versions: ["1.20.1"], loaders: ["fabric"] },
      ],
      install_content_version: install,
      cancel_op: () => null,
    });
    await settle();
    click(button("Change version"));
    await settle();
    expect(shell.argsOf("content_versions")[0]).toMatchObject({ projectId: "AANobbMI", projectType: "mod", source: "modrinth" });
    const installs = [...rowByName("Sodium").querySelectorAll<HTMLButtonElement>(".version-entry button.btn")];
    expect(installs).toHaveLength(1);
    click(installs[0]);
    await settle();
    await settle();
    expect(shell.argsOf("install_content_version")[0]).toMatchObject({ projectId: "AANobbMI", versionId: "v06", projectType: "mod", operationId: expect.any(String) });
    const successes = vi.mocked(toast).mock.calls.filter(([, kind]) => kind === "success").map(([shown]) => shown);
    expect(successes).toEqual(message ? [message] : []);
    expect(props.onContentChanged).toHaveBeenCalledTimes(message ? 1 : 0);
    expect(document.querySelector(".content-error")?.textContent ?? null).toBe(error);
  });

  it("updates the chosen rows of every tab, and reports an empty answer and a failure", async () => {
    vi.useFakeTimers();
    const pack = row("glow.zip", { title: "Glow", project_id: "G", source: "curseforge", category: "shaderpacks" });
    let answer: Answer = () => ["Sodium"];
    const { props, shell } = mount({ list_mods: () => [userMod, pack, packMod], update_selected_content: (args) => answer(args) });
    await settle();
    click(button("Shaders 1"));
    click(button("Update all"));
    expect([...document.querySelectorAll(".content-update-name")].map((entry) => entry.textContent)).toEqual(["Sodium", "Glow"]);
    click(button("None"));
    expect(button("Update").disabled).toBe(true);
    click(document.querySelectorAll<HTMLInputElement>(".content-update-row input")[1]);
    click(button("Update 1"));
    await act(async () => vi.advanceTimersByTime(200));
    await settle();
    expect(shell.argsOf("update_selected_content")).toEqual([{ instanceId: props.instanceId, keys: ["curseforge:G"] }]);
    expect(vi.mocked(toast).mock.calls).toEqual([
      ["Checking 1 mod for updates…", "info"],
      ["Updated 1 mod: Sodium", "success"],
    ]);
    expect(props.onContentChanged).toHaveBeenCalledTimes(1);

    for (const [next, expected] of [
      [() => [], ["Everything is already up to date", "info"]],
      [() => { throw "rate limited"; }, ["Update failed", "error"]],
    ] as [Answer, [string, string]][]) {
      answer = next;
      vi.mocked(toast).mockClear();
      click(button("Update all"));
      click(button("Update 2"));
      await act(async () => vi.advanceTimersByTime(200));
      await settle();
      expect(vi.mocked(toast).mock.calls.at(-1)).toEqual(expected);
    }
    expect(document.querySelector(".content-error")?.textContent).toBe("rate limited");
  });

  it("allows no update while every row is the pack's or local", async () => {
    mount({ list_mods: () => [packMod, row("plain.jar")] });
    await settle();
    expect(button("Update all").disabled).toBe(true);
  });
});

describe("filters and the duplicate notice", () => {
  it("tells an empty search from an empty instance", async () => {
    mount({ list_mods: () => [userMod, packMod] });
    await settle();
    type(document.querySelector<HTMLInputElement>(".content-search input")!, "nothing like it");
    expect(text()).toContain("No content matches your search.");
    expect(button("Export").disabled).toBe(false);
    type(document.querySelector<HTMLInputElement>(".content-search input")!, "jei");
    expect(shownNames()).toEqual(["JEI"]);
    click(button("Filters"));
    click(button("Added by you"));
    expect(shownNames()).toEqual([]);
  });

  it("stays dismissed across a reopening until the groups change", async () => {
    const instanceId = freshId();
    const pair = [row("sodium-0.5.jar", { title: "Sodium" }), row("sodium-0.6.jar", { title: "Sodium Fork" })];
    const first = mount({ list_mods: () => pair }, { instanceId });
    await settle();
    expect(document.querySelector(".dup-warn-list")?.textContent).toBe("Sodium  ·  Sodium Fork");
    click(button("Dismiss"));
    expect(document.querySelector(".dup-warn")).toBeNull();
    expect(localStorage.getItem(`lx:dupDismissed:${instanceId}`)).toBe("Sodium|Sodium Fork");
    first.view.unmount();

    mount({ list_mods: () => pair }, { instanceId });
    await settle();
    expect(document.querySelector(".dup-warn")).toBeNull();
    cleanup();

    mount({ list_mods: () => [...pair, row("sodium-0.7.jar", { title: "Sodium Next" })] }, { instanceId });
    await settle();
    expect(document.querySelector(".dup-warn-list")?.textContent).toBe("Sodium  ·  Sodium Fork  ·  Sodium Next");
  });

  it("works on when the storage refuses every access", async () => {
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("denied");
    });
    mount({ list_mods: () => [row("a-1.jar", { title: "A", project_id: "a", source: "modrinth", icon_url: null }), row("a-2.jar", { title: "A2" })], mod_info: () => ({ title: "A" }) });
    await settle();
    await settle();
    click(button("Dismiss"));
    expect(document.querySelector(".dup-warn")).toBeNull();
    expect(shownNames()).toEqual(["A", "A2"]);
    vi.restoreAllMocks();
  });
});
