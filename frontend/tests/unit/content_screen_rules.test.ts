import { afterEach, describe, expect, it, vi } from "vitest";
import type { ModInfo } from "../../src/api/commands.generated";
import { setTransport } from "../../src/ipc/channel";
import {
  filterContent,
  hitFromRow,
  installedMaps,
  isChangeable,
  managedHintKey,
  projectTypeOf,
  updatableRows,
} from "../../src/views/content/content_rules";
import type { ContentFilterState, InstalledContent } from "../../src/views/content/content_types";
import { duplicateGroups, duplicateSignature, fileStem, readDismissed, writeDismissed } from "../../src/views/content/duplicates";
import { lookUpInfo, withCachedInfo, withModInfo } from "../../src/views/content/mod_info";
import { receiveReply, type ShellRequest } from "../../src/ipc/channel";
import { answered, instanceA, testRoot } from "./root_fixture";
import { answerOf, partOf } from "./records";

vi.mock("../../src/components/toasts", () => ({ toast: vi.fn(), progressToast: vi.fn(), dismissToast: vi.fn() }));

afterEach(() => {
  setTransport(null);
  localStorage.clear();
  vi.restoreAllMocks();
});

const row = (filename: string, change: Partial<InstalledContent> = {}): InstalledContent =>
  partOf<InstalledContent>({
  path: `/mods/${filename}`,
  filename,
  name: filename,
  side: "both",
  source: "local",
  category: "mods",
  enabled: true,
  managed: false,
  ...change,
});

describe("duplicate detection", () => {
  it.each([
    ["Sodium-0.5.3.jar", "sodium"],
    ["sodium_v0.5.jar", "sodium"],
    ["Sodium 1.2.jar.disabled", "sodium"],
    ["JEI-1.20.1-15.2.0.27.jar", "jei"],
    ["jei_MC1.20.1-2.0.JAR", "jei"],
    ["Faithful.zip", "faithful"],
    ["iris+fabric.jar", "iris+fabric"],
    ["1.20.1.jar", ""],
  ])("the stem of %s is %j", (filename, stem) => {
    expect(fileStem(filename)).toBe(stem);
  });

  it.each<[string, InstalledContent[], string[][]]>([
    ["version and game-version parts, in any case", [row("Sodium-0.5.3.jar", { title: "Sodium" }), row("sodium-mc1.20.1-0.5.8.jar", { title: "Sodium Extra" })], [["Sodium", "Sodium Extra"]]],
    ["the same display name twice", [row("sodium-0.5.3.jar", { title: "Sodium" }), row("sodium-0.5.8.jar", { title: "Sodium" })], []],
    ["a disabled copy", [row("sodium-0.5.3.jar", { title: "Sodium" }), row("sodium-0.5.8.jar.disabled", { title: "Old", enabled: false })], []],
    ["a resource pack against a mod", [row("faithful-1.0.zip", { title: "A" }), row("faithful-2.0.jar", { title: "B", category: "resourcepacks" })], []],
  ])("%s", (_, rows, groups) => {
    expect(duplicateGroups(rows)).toEqual(groups);
  });

  it("signs the groups in order of first appearance, and a changed group signs differently", () => {
    const rows = [
      row("b-1.jar", { title: "B one" }),
      row("a-1.jar", { title: "A one" }),
      row("b-2.jar", { title: "B two" }),
      row("a-2.jar", { title: "A two" }),
    ];
    expect(duplicateSignature(duplicateGroups(rows))).toBe("B one|B two;A one|A two");
    const more = [...rows, row("a-3.jar", { title: "A three" })];
    expect(duplicateSignature(duplicateGroups(more))).toBe("B one|B two;A one|A two|A three");
  });

  it("stores the dismissed signature per instance and reads a refusing storage as nothing", () => {
    writeDismissed("i1", "A|B");
    expect(readDismissed("i1")).toBe("A|B");
    expect(readDismissed("i2")).toBeNull();
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(() => {
      throw new Error("denied");
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new Error("denied");
    });
    expect(readDismissed("i1")).toBeNull();
    expect(() => writeDismissed("i1", "C|D")).not.toThrow();
  });
});

describe("filters and order", () => {
  const rows = [
    row("zeta.jar", { title: "zeta", source: "modrinth", project_id: "z" }),
    row("alpha.jar", { title: "Alpha", managed: true, source: "curseforge", project_id: "1" }),
    row("Beta.zip", { name: "beta", category: "resourcepacks", enabled: false }),
    row("glow.zip", { title: "Glow", category: "shaderpacks" }),
  ];
  const all: ContentFilterState = { tab: "all", search: "", source: "all", status: "all", origin: "all" };
  const names = (change: Partial<ContentFilterState>) => filterContent(rows, { ...all, ...change }).map((entry) => entry.title ?? entry.name);

  it.each<[Partial<ContentFilterState>, string[]]>([
    [{}, ["Alpha", "beta", "Glow", "zeta"]],
    [{ tab: "resourcepacks" }, ["beta"]],
    [{ source: "curseforge" }, ["Alpha"]],
    [{ status: "disabled" }, ["beta"]],
    [{ status: "enabled", origin: "user" }, ["Glow", "zeta"]],
    [{ origin: "modpack" }, ["Alpha"]],
    // The file name counts too, compared in lower case; the search text is trimmed.
    [{ search: "  BETA.Z " }, ["beta"]],
    // A user's text is a plain substring, never a pattern.
    [{ search: "a.*" }, []],
  ])("%j shows %j", (change, expected) => {
    expect(names(change)).toEqual(expected);
  });
});

describe("what a row allows", () => {
  it.each([
    // managed, locked, shared, changeable, tag hint
    [false, true, false, true, "mods.managedLocked"],
    [true, true, false, false, "mods.managedLocked"],
    [true, false, false, true, "mods.managedUnlocked"],
    [true, false, true, false, "mods.managedLocked"],
    [true, true, true, false, "mods.managedLocked"],
    [false, false, true, true, "mods.managedLocked"],
  ])("managed %s, locked %s, shared %s: changeable %s", (managed, locked, shared, changeable, hint) => {
    expect(isChangeable({ managed }, { locked, shared })).toBe(changeable);
    expect(managedHintKey({ locked, shared })).toBe(hint);
  });

  it.each([
    ["mods", "mod"],
    ["resourcepacks", "resourcepack"],
    ["shaderpacks", "shader"],
    ["all", "mod"],
  ])("the project type of %s is %s", (category, type) => {
    expect(projectTypeOf(category)).toBe(type);
  });

  it("offers only the user's rows with a project for updates", () => {
    const rows = [
      row("a.jar", { project_id: "a", source: "modrinth" }),
      row("b.jar", { project_id: "b", source: "modrinth", managed: true }),
      row("c.jar"),
      row("d.zip", { project_id: "d", source: "curseforge", category: "resourcepacks" }),
    ];
    expect(updatableRows(rows).map((entry) => entry.filename)).toEqual(["a.jar", "d.zip"]);
  });
});

describe("what the add-content browser receives", () => {
  it("makes a hit from a row, a local file with a project becoming a Modrinth one", () => {
    const hit = hitFromRow(row("x.zip", { project_id: "P1", name: "x", title: null, icon_url: "https://i/x.png", category: "shaderpacks" }));
    expect(hit).toEqual({
      project_id: "P1",
      slug: "P1",
      title: "x",
      description: "",
      icon_url: "https://i/x.png",
      downloads: 0,
      author: "",
      project_type: "shader",
      versions: [],
      source: "modrinth",
    });
    expect(hitFromRow(row("y.jar", { project_id: "9", source: "curseforge", description: "d" }))).toMatchObject({ source: "curseforge", description: "d" });
  });

  it("maps installed versions, the user's paths and, while locked, the pack's projects", () => {
    const rows = [
      row("a.jar", { project_id: "a", source: "modrinth", version_id: "va" }),
      row("b.jar", { project_id: "b", source: "curseforge", managed: true, version_id: "vb" }),
      row("c.jar", { project_id: "c", source: "modrinth", managed: true }),
      row("plain.jar"),
    ];
    expect(installedMaps(rows, true)).toEqual({
      installed: { "modrinth:a": "va", "curseforge:b": "vb", "modrinth:c": null },
      installedPaths: { "modrinth:a": "/mods/a.jar" },
      lockedIds: ["curseforge:b", "modrinth:c"],
    });
    expect(installedMaps(rows, false).lockedIds).toEqual([]);
  });
});

describe("mod information", () => {
  it("takes the info's names and icon, but keeps the row's own version", () => {
    const bare = row("a.jar", { project_id: "a", source: "modrinth", title: "Old", version: "1.0" });
    expect(withModInfo(bare, { title: "New", description: "D", icon_url: "https://i/a.png", version: "2.0" })).toMatchObject({
      title: "New",
      description: "D",
      icon_url: "https://i/a.png",
      version: "1.0",
    });
    expect(withModInfo({ ...bare, version: null }, partOf<ModInfo>({ version: "2.0", title: null })).version).toBe("2.0");
    expect(withModInfo({ ...bare, version: null }, partOf<ModInfo>({ title: null })).title).toBe("Old");
  });

  it("reads the cache by source, project and version, and skips entries that are not JSON or not records", () => {
    localStorage.setItem("mi:modrinth:a:v1", JSON.stringify({ title: "Cached A" }));
    localStorage.setItem("mi:modrinth:b:", "{not json");
    localStorage.setItem("mi:modrinth:c:", "[1,2]");
    const rows = [
      row("a.jar", { project_id: "a", source: "modrinth", version_id: "v1" }),
      row("b.jar", { project_id: "b", source: "modrinth" }),
      row("c.jar", { project_id: "c", source: "modrinth" }),
    ];
    expect(withCachedInfo(rows).map((entry) => entry.title ?? null)).toEqual(["Cached A", null, null]);
  });

  it("looks up at most eight rows at a time, caches each answer and skips failures", async () => {
    const held: ShellRequest[] = [];
    setTransport((request) => held.push(request));
    const rows = Array.from({ length: 10 }, (_, index) =>
      row(`m${index}.jar`, { project_id: `p${index}`, source: "modrinth", title: index === 9 ? "Named" : null, icon_url: index === 9 ? "https://i" : null }),
    );
    const dressed: string[] = [];
    const done = lookUpInfo("inst", rows, (entry, info) => dressed.push(`${entry.project_id}=${info.title}`), () => false);
    await answered();
    // The tenth row has both a title and an icon: it needs no lookup.
    expect(held).toHaveLength(8);
    expect(held[0]).toMatchObject({ cmd: "mod_info", args: { instanceId: "inst", source: "modrinth", projectId: "p0", versionId: null } });
    receiveReply(held[0].id, false, "offline");
    await answered();
    expect(held).toHaveLength(9);
    const info = (projectId: unknown) => answerOf("mod_info", { title: `T-${String(projectId)}` });
    for (const request of held.slice(1)) receiveReply(request.id, true, info(request.args.projectId));
    await done;
    expect(held).toHaveLength(9);
    expect(dressed).toHaveLength(8);
    expect(JSON.parse(localStorage.getItem("mi:modrinth:p8:")!)).toEqual(info("p8"));
    expect(localStorage.getItem("mi:modrinth:p0:")).toBeNull();
  });
});

describe("the root's hand-over", () => {
  it("flips the lock, then reads the instance and saves it through the root", async () => {
    const locked = { ...instanceA, modpack_locked: true };
    const root = testRoot({ instances: [locked] }, {}, {
      set_modpack_locked: () => null,
      get_instance: ({ id }) => ({ ...locked, id, modpack_locked: false }),
      update_instance: () => null,
    });
    root.actions.toggleLock("a");
    await answered();
    await answered();
    expect(root.shell.commands()).toEqual(["set_modpack_locked", "get_instance", "update_instance"]);
    expect(root.shell.argsOf("set_modpack_locked")).toEqual([{ instanceId: "a", locked: false }]);
    expect(root.store.get().instances[0].modpack_locked).toBe(false);
  });

  it("puts a failed lock change in the banner, and raises the content counter on a change", async () => {
    const root = testRoot({}, {}, { set_modpack_locked: () => { throw "pack busy"; } });
    root.actions.toggleLock("a");
    await answered();
    expect(root.store.get().error).toBe("pack busy");
    expect(root.shell.argsOf("set_modpack_locked")).toEqual([{ instanceId: "a", locked: false }]);
    const before = root.store.get().contentVersion;
    root.actions.contentChanged();
    expect(root.store.get().contentVersion).toBe(before + 1);
  });
});
