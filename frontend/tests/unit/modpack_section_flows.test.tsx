import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { Instance, InstanceProgress } from "../../src/api/types";
import { setTransport } from "../../src/ipc/channel";
import { ModpackSection, type ModpackSectionProps } from "../../src/views/instance_settings/modpack_section";
import { installShellDouble, wholeAnswers, type Answer, type ShellDouble } from "./shell_double";
import { click, mount, unmountAll } from "./widgets_render";
import { instanceOf, modStatusOf, offShape, shareOf } from "./records";

const packUrl = "https://packs.example.test/main/pack.toml";
const devUrl = "https://packs.example.test/dev/pack.toml";

const packwiz = instanceOf({
  id: "p",
  name: "Friends pack",
  pack: { kind: "packwiz", url: packUrl, unsup: true },
  modpack_locked: false,
  minecraft_version: "1.20.1",
  loader: "fabric",
  loader_version: { channel: "stable" },
});
const modrinth = instanceOf({
  ...packwiz,
  id: "m",
  pack: { kind: "modrinth", project_id: "proj1", version_id: "v2" },
  modpack_locked: true,
});
const curseforge: Instance = { ...modrinth, id: "c", pack: { kind: "curseforge", project_id: "123", file_id: "456" } };

const versions = [
  { version_id: "v3", version_number: "3.0", game_versions: ["1.20.1"], loaders: ["fabric"] },
  { version_id: "v2", version_number: "2.0", game_versions: ["1.20.1"], loaders: ["fabric"] },
];

const defaults: Record<string, Answer> = {
  modpack_versions: () => versions,
  get_instance: ({ id }) => ({ ...packwiz, id, name: "reloaded" }),
  switch_packwiz_branch: ({ id }) => ({ ...packwiz, id }),
  sync_modpack: () => null,
  set_modpack_locked: () => null,
  set_packwiz_flavors: ({ id }) => ({ ...packwiz, id }),
  update_modpack: () => null,
  repair_modpack: () => null,
  reinstall_loader: () => null,
  reinstall_modpack: () => null,
  list_packwiz_branches: () => [
    { name: "main", pack_url: packUrl },
    { name: "dev", pack_url: devUrl },
  ],
};

const answered = () =>
  act(async () => {
    for (let round = 0; round < 10; round++) await Promise.resolve();
  });
const buttonNamed = (text: string) =>
  [...document.querySelectorAll("button")].find((node) => node.textContent?.trim() === text);
const button = (text: string) => {
  const found = buttonNamed(text);
  if (!found) throw new Error(`no button "${text}"`);
  return found;
};

interface Shown {
  shell: ShellDouble;
  onError: ReturnType<typeof vi.fn>;
  onCheckUpdates: ReturnType<typeof vi.fn>;
  /** Each saved record with the number of requests sent by then. */
  saves: { name: string; sentBefore: number }[];
  container: HTMLElement;
}

async function show(instance: Instance, props: Partial<ModpackSectionProps> = {}, answers: Record<string, Answer> = {}): Promise<Shown> {
  const shell = installShellDouble(wholeAnswers({ ...defaults, ...answers }));
  const onError = vi.fn();
  const onCheckUpdates = vi.fn();
  const saves: Shown["saves"] = [];
  const { container } = mount(
    <ModpackSection
      instance={instance}
      modStatus={modStatusOf({ installed_version: "2.0", latest_version: "3.0" })}
      maintaining={false}
      progress={null}
      onError={onError}
      onCheckUpdates={onCheckUpdates}
      onSaveInstance={(record) => saves.push({ name: record.name, sentBefore: shell.requests.length })}
      {...props}
    />,
  );
  await answered();
  return { shell, onError, onCheckUpdates, saves, container };
}

beforeEach(() => vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] }));

afterEach(() => {
  unmountAll();
  setTransport(null);
  vi.useRealTimers();
});

describe("what the modpack section shows", () => {
  const trackedButtons = ["Check for updates", "Repair modpack", "Reinstall loader", "Reinstall from scratch"];
  const versionButtons = ["Change / update versioncurrent: 2.0", "Verify & repair"];
  const cases: [string, Instance, string[], string[]][] = [
    [
      "a featured pack",
      { ...packwiz, featured: true },
      ["Latest version", "The source is fixed for featured packs.", "Lock modpack", ...trackedButtons],
      ["Switch branch", "Unlock the modpack to switch branches.", ...versionButtons],
    ],
    [
      "a locked packwiz pack",
      { ...packwiz, modpack_locked: true },
      ["Source", "Unlock the modpack to switch branches.", "Change flavors", ...trackedButtons],
      ["Switch branch", "The source is fixed for featured packs."],
    ],
    [
      "an unlocked packwiz pack",
      packwiz,
      ["Source", "Copy URL", "Switch branch", "Change flavors", "Lock modpack", ...trackedButtons],
      ["Shared pack you host", ...versionButtons, "View on Modrinth"],
    ],
    [
      "a pack the user hosts",
      { ...packwiz, share: shareOf({ config_id: "cfg" }) },
      ["Shared pack you host", "Flavors and optional mods are locked while you're hosting this pack", "Switch branch"],
      ["Lock modpack", "Change flavors"],
    ],
    [
      "a pack installed from a share",
      offShape<Instance>({ ...packwiz, shared_origin: "https://git.example.test/friend/pack", modpack_locked: true }),
      ["Lock modpack", "Change flavors", "Unlock the modpack to switch branches."],
      ["Shared pack you host"],
    ],
    [
      "a Modrinth pack",
      modrinth,
      [...versionButtons, "View on Modrinth", "Open install folder", "Lock modpack"],
      ["Latest version", "Source", "Change flavors", ...trackedButtons],
    ],
    ["a CurseForge pack", curseforge, [...versionButtons, "View on CurseForge"], ["View on Modrinth", ...trackedButtons]],
    [
      "a Modrinth pack without a project id",
      { ...modrinth, pack: { kind: "modrinth", project_id: "", version_id: "" } },
      ["Open install folder"],
      [...versionButtons, "View on Modrinth", ...trackedButtons],
    ],
  ];

  it.each(cases)("%s", async (_case, instance, shown, hidden) => {
    const { container, shell } = await show(instance);
    const text = container.textContent ?? "";
    for (const part of shown) expect(text).toContain(part);
    for (const part of hidden) expect(text).not.toContain(part);
    const asksVersions = shell.commands().includes("modpack_versions");
    expect(asksVersions).toBe(shown.includes("Verify & repair"));
  });

  it("opens the platform page by its project id", async () => {
    const { shell } = await show(curseforge, {}, { "plugin:opener|open_url": () => null });
    click(button("View on CurseForge"));
    await answered();
    expect(shell.argsOf("plugin:opener|open_url")).toEqual([{ url: "https://www.curseforge.com/projects/123" }]);
  });
});

describe("branches", () => {
  it("ignores the current branch and saves the record before it syncs another", async () => {
    const { shell, saves } = await show(packwiz);
    click(button("Switch branch"));
    await answered();
    expect(buttonNamed("Switch branch")).toBeUndefined();

    const choose = (name: string) => {
      click(document.querySelector('button[aria-label="Switch branch"]')!);
      click([...document.querySelectorAll('[role="option"]')].find((entry) => entry.textContent === name)!);
    };
    choose("main");
    await answered();
    expect(shell.commands()).not.toContain("switch_packwiz_branch");

    choose("dev");
    await answered();
    const order = shell.commands().filter((cmd) => ["switch_packwiz_branch", "get_instance", "sync_modpack"].includes(cmd));
    expect(order).toEqual(["switch_packwiz_branch", "get_instance", "sync_modpack"]);
    expect(shell.argsOf("switch_packwiz_branch")).toEqual([{ id: "p", url: devUrl }]);
    // Saved while the sync had not been sent yet.
    const syncIndex = shell.commands().indexOf("sync_modpack");
    expect(saves).toEqual([{ name: "reloaded", sentBefore: syncIndex }]);
  });

  it.each<[string, Answer, string]>([
    ["an empty answer", () => [], "No other branches with a pack.toml were found."],
    ["a failure", () => { throw "repository gone"; }, "repository gone"],
  ])("reports %s through the banner and keeps the button", async (_case, answer, text) => {
    const { onError } = await show(packwiz, {}, { list_packwiz_branches: answer });
    click(button("Switch branch"));
    await answered();
    expect(onError).toHaveBeenCalledWith(text);
    expect(buttonNamed("Switch branch")?.disabled).toBe(false);
  });
});

describe("versions of Modrinth and CurseForge packs", () => {
  it("verifies with a null version and switches to a picked one", async () => {
    const { shell } = await show(modrinth);
    click(button("Verify & repair"));
    await answered();
    expect(shell.argsOf("update_modpack")).toEqual([{ instanceId: "m", versionId: null }]);

    click(button("Change / update versioncurrent: 2.0"));
    expect(document.body.textContent).toContain("3.0");
    click(button("Switch"));
    await answered();
    expect(shell.argsOf("update_modpack")[1]).toEqual({ instanceId: "m", versionId: "v3" });
    // Picking goes back to the buttons.
    expect(buttonNamed("Verify & repair")).toBeDefined();
    expect(shell.argsOf("modpack_versions")).toEqual([{ source: "modrinth", projectId: "proj1" }]);
  });

  it("keeps the version button disabled when the versions cannot be had", async () => {
    const { onError } = await show(curseforge, {}, { modpack_versions: () => { throw "offline"; } });
    expect(button("Change / update versioncurrent: 2.0").disabled).toBe(true);
    expect(button("Verify & repair").disabled).toBe(false);
    expect(onError).not.toHaveBeenCalled();
  });
});

describe("upkeep", () => {
  it("sends each maintenance button's command and its failure to the banner", async () => {
    const { shell, onError, onCheckUpdates } = await show(packwiz, {}, { reinstall_loader: () => { throw "no loader"; } });
    click(button("Check for updates"));
    click(button("Repair modpack"));
    click(button("Reinstall loader"));
    click(button("Reinstall from scratch"));
    await answered();
    expect(onCheckUpdates).toHaveBeenCalledTimes(1);
    expect(shell.commands().filter((cmd) => cmd !== "get_instance")).toEqual(["repair_modpack", "reinstall_loader", "reinstall_modpack"]);
    expect(onError.mock.calls).toEqual([["no loader"]]);
  });

  const progress = (current: number, total: number, message = ""): InstanceProgress => ({
    instance_id: "p",
    stage: "syncing_modpack",
    message,
    current,
    total,
  });

  it.each<[string, InstanceProgress | null, string | null, string]>([
    ["no progress entry", null, null, "40%"],
    ["a total of 0", progress(3, 0), null, "40%"],
    ["a third", progress(1, 3, "mods/a.jar"), "33%", "33%"],
    ["more done than the total", progress(12, 10), "100%", "100%"],
  ])("while maintaining with %s", async (_case, entry, percent, width) => {
    const { container } = await show(packwiz, { maintaining: true, progress: entry });
    const box = container.querySelector(".modpack-progress")!;
    expect(box.querySelector<HTMLElement>(".modpack-progress-fill")!.style.width).toBe(width);
    expect(box.querySelector(".modpack-progress-percent")?.textContent ?? null).toBe(percent);
    expect(box.textContent).toContain(entry?.message ? "Working · mods/a.jar" : "Working");
    for (const name of ["Check for updates", "Repair modpack", "Switch branch", "Change flavors"]) expect(button(name).disabled).toBe(true);
  });
});

describe("the lock", () => {
  const lockSwitch = () => document.querySelector<HTMLButtonElement>('[role="switch"]')!;

  it("locks a plain pack at once and stores the reloaded record", async () => {
    const { shell, saves } = await show({ ...packwiz });
    click(lockSwitch());
    await answered();
    expect(shell.argsOf("set_modpack_locked")).toEqual([{ instanceId: "p", locked: true }]);
    expect(saves.map((save) => save.name)).toEqual(["reloaded"]);
  });

  it.each([["shared_origin", "https://git.example.test/friend/pack"], ["shared_by", "friend"]])(
    "asks before unlocking a pack with %s: cancel keeps it, fork unlocks it",
    async (field, value) => {
      const { shell, saves } = await show({ ...packwiz, modpack_locked: true, [field]: value });
      click(lockSwitch());
      expect(document.body.textContent).toContain("Fork this shared modpack?");
      click(button("Cancel"));
      expect(document.body.textContent).not.toContain("Fork this shared modpack?");
      expect(shell.commands()).not.toContain("set_modpack_locked");

      click(lockSwitch());
      click(button("Fork and unlock"));
      await answered();
      expect(shell.argsOf("set_modpack_locked")).toEqual([{ instanceId: "p", locked: false }]);
      expect(saves.map((save) => save.name)).toEqual(["reloaded"]);
      expect(document.body.textContent).not.toContain("Fork this shared modpack?");
    },
  );
});

describe("flavors", () => {
  const groups = [{ id: "shaders", name: "Shaders", choices: [{ id: "on" }, { id: "off", default: true }] }];

  it("reads the groups behind a spinner, then stores the choice, saves the record and syncs", async () => {
    const { shell, saves } = await show({ ...packwiz, unsup_flavors: ["on"] }, {}, { inspect_packwiz_flavors: () => groups });
    click(button("Change flavors"));
    expect(document.body.textContent).toContain("Reading flavors…");
    await answered();
    expect(document.body.textContent).not.toContain("Reading flavors…");
    click(button("Apply changes"));
    await answered();
    expect(shell.argsOf("set_packwiz_flavors")).toEqual([{ id: "p", flavors: ["on"] }]);
    const order = shell.commands().filter((cmd) => ["set_packwiz_flavors", "get_instance", "sync_modpack"].includes(cmd));
    expect(order).toEqual(["set_packwiz_flavors", "get_instance", "sync_modpack"]);
    expect(saves.map((save) => save.name)).toEqual(["reloaded"]);
    act(() => vi.advanceTimersByTime(190));
    expect(document.querySelector('[role="dialog"]')).toBeNull();
  });

  it("closes and reports a pack without groups", async () => {
    const { onError } = await show(packwiz, {}, { inspect_packwiz_flavors: () => [] });
    click(button("Change flavors"));
    await answered();
    expect(document.querySelector('[role="dialog"]')).toBeNull();
    expect(onError).toHaveBeenCalledWith("This pack has no unsup flavor groups to change.");
  });
});
