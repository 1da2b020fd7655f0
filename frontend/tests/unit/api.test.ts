import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { SentSelection } from "../../src/api/export";
import * as api from "../../src/api";
import { isToggleGroup } from "../../src/api/flavor_groups";
import { readModInfoCache, writeModInfoCache, writeShareDiffCache, readShareDiffCache } from "../../src/api/local_caches";
import { setTransport, type ShellRequest } from "../../src/ipc/channel";
import { installShellDouble } from "./shell_double";
import { eventShapes } from "../../src/api/commands.generated";
import { completed, partOf } from "./records";

let sent: ShellRequest[] = [];

beforeEach(() => {
  sent = [];
  setTransport((request) => void sent.push(request));
  localStorage.clear();
});

afterEach(() => setTransport(null));

/** The arguments that the last call sent to `cmd`. */
function argsOf(cmd: string) {
  const request = sent.filter((entry) => entry.cmd === cmd).at(-1);
  expect(request, `no call of ${cmd}`).toBeDefined();
  return request!.args;
}

describe("command functions", () => {
  it("reach every command of the back end's table, and no other", async () => {
    const table = readFileSync(resolve(__dirname, "../../../app/commands/command_rows.hpp"), "utf8");
    const backEnd = new Set([...table.matchAll(/\.(?:inline_row|sync|async|cancellable)\("([a-z_]+)"/g)].map((m) => m[1]));
    expect(backEnd.size).toBe(174);

    // Fresh copies of the modules: the sweep below must not leave anything in the shared ones.
    vi.resetModules();
    const channel = await import("../../src/ipc/channel");
    const requests: ShellRequest[] = [];
    channel.setTransport((request) => void requests.push(request));
    const fresh = await import("../../src/api");
    for (const [name, value] of Object.entries(fresh)) {
      if (typeof value !== "function" || /^on[A-Z]/.test(name)) continue;
      try {
        // Placeholder arguments: only the command name is looked at.
        (value as (...args: unknown[]) => unknown)({}, {}, {}, {}, {}, {}, {}, {});
      } catch {
        // Helpers that are not commands may refuse placeholder arguments.
      }
    }
    const called = new Set(requests.map((request) => request.cmd).filter((cmd) => !cmd.startsWith("plugin:")));
    expect([...called].sort()).toEqual([...backEnd].sort());
  });

  it("send left-out optional values as null, empty lists, false or their defaults", () => {
    api.launch("alpha");
    expect(argsOf("launch")).toEqual({ instanceId: "alpha", quickPlay: null });
    api.installUpdate();
    expect(argsOf("install_update")).toEqual({ operationId: null });
    api.openDir("alpha");
    expect(argsOf("open_dir")).toEqual({ instanceId: "alpha", sub: null });
    api.installModpack("modrinth", "p", "v", "Pack");
    expect(argsOf("install_modpack")).toMatchObject({ optional: [], manualMods: [] });
    api.publishPack("alpha", "cfg");
    expect(argsOf("publish_pack")).toEqual({
      instanceId: "alpha",
      configId: "cfg",
      confirmEmbedded: false,
      provider: "github",
    });
    api.forgeConnect("gitlab", "token");
    expect(argsOf("forge_connect")).toEqual({ provider: "gitlab", token: "token", remember: true });
    api.importSchematic("alpha", "/tmp/house.nbt");
    expect(argsOf("import_schematic")).toEqual({
      instanceId: "alpha",
      path: "/tmp/house.nbt",
      provider: null,
      projectId: null,
      targetFormat: null,
      operationId: null,
    });
    api.exportModpackSelected("alpha", "packwiz", partOf<SentSelection>({}), {});
    expect(argsOf("export_modpack_selected")).toMatchObject({ unsup: false, sign: false, signFormat: "signify" });
  });

  it("send the default content filters, all eleven keys, when none are given", () => {
    api.searchContent("alpha", "sodium", "mod", "modrinth", 20);
    const args = argsOf("search_content");
    expect(Object.keys(args)).toEqual(["instanceId", "query", "projectType", "source", "filters", "offset"]);
    expect(args.filters).toEqual({
      categories: [],
      sort: null,
      gameVersions: [],
      loaders: [],
      environment: null,
      openSource: false,
      license: null,
      updatedAfter: null,
      createdAfter: null,
      allowAnyVersion: false,
      allowAnyLoader: false,
    });
    // Each call gets a copy of its own: changing one never changes the default.
    (args.filters as { categories: string[] }).categories.push("changed");
    api.contentVersions("alpha", "p", "mod", "modrinth");
    expect((argsOf("content_versions").filters as { categories: string[] }).categories).toEqual([]);
  });

  it("send preset textures as bytes or address, the other one null", () => {
    api.createPreset("acc", "Mine", "slim", null, { url: "https://example.test/skin.png" });
    expect(argsOf("create_preset")).toMatchObject({ capeId: null, data: null, url: "https://example.test/skin.png" });
    api.createPreset("acc", "Mine", "slim", "cape", { data: new Uint8Array([137, 80, 255]) });
    expect(argsOf("create_preset")).toMatchObject({ capeId: "cape", data: [137, 80, 255], url: null });
    api.writeTempPack("pack.mrpack", new Uint8Array([0, 1, 2]).buffer);
    expect(argsOf("write_temp_pack")).toEqual({ filename: "pack.mrpack", bytes: [0, 1, 2] });
  });

  it("create a packwiz instance with every branding key present", () => {
    api.createPackwizInstance("Pack", "https://example.test/pack.toml");
    expect(argsOf("create_packwiz_instance")).toEqual({
      name: "Pack",
      url: "https://example.test/pack.toml",
      optional: [],
      unsup: false,
      flavors: [],
      publicKey: null,
      meta: {
        icon: null,
        banner: null,
        description: null,
        newsUrl: null,
        playercountUrl: null,
        minMemoryMb: null,
        maxMemoryMb: null,
        jvmArgs: null,
        sharedBy: null,
      },
    });
    api.createPackwizInstance("Pack", "u", [], false, [], null, { icon: "builtin:cog", maxMemoryMb: 6144 });
    expect(argsOf("create_packwiz_instance").meta).toMatchObject({ icon: "builtin:cog", maxMemoryMb: 6144, banner: null });
  });

  it("cancel operations without an instance under their operation id", () => {
    api.cancelInstall();
    api.cancelPreflight();
    api.cancelTransfer("op-7");
    expect(sent.filter((r) => r.cmd === "cancel_op").map((r) => r.args)).toEqual([
      { instanceId: "__install__" },
      { instanceId: "__preflight__" },
      { instanceId: "op-7" },
    ]);
  });
});

describe("event subscriptions", () => {
  const events: [string, string][] = [
    ["onMicrosoftAuth", "auth://microsoft"],
    ["onLaunchStarted", "launch://started"],
    ["onLaunchProgress", "launch://progress"],
    ["onLaunchExited", "launch://exited"],
    ["onUpdaterProgress", "updater://progress"],
    ["onCliCommand", "cli://command"],
    ["onPackwizOpen", "packwiz://open"],
    ["onModpackProgress", "modpack://progress"],
    ["onModpackDone", "modpack://done"],
    ["onPackStarted", "pack://started"],
    ["onPackProgress", "pack://progress"],
    ["onPackDone", "pack://done"],
    ["onPreflightProgress", "pack://preflight"],
    ["onContentProgress", "content://progress"],
    ["onPublishProgress", "publish://progress"],
    ["onSchematicProgress", "schematic://progress"],
  ];

  // A whole payload of the event that names `id`: the text itself, or a record carrying it.
  const payload = (event: string, id: string) => {
    const shape = eventShapes[event as keyof typeof eventShapes];
    return shape === "string" ? id : completed(shape, { instance_id: id });
  };

  it.each(events)("%s hears %s with the bare payload until unsubscribed", async (name, event) => {
    const shell = installShellDouble({});
    const payloads: unknown[] = [];
    const subscribe = (api as Record<string, unknown>)[name] as (handler: (payload: unknown) => void) => Promise<() => void>;
    const unsubscribe = await subscribe((payload) => payloads.push(payload));
    shell.emit(event, payload(event, "alpha"));
    unsubscribe();
    shell.emit(event, payload(event, "beta"));
    expect(payloads).toEqual([payload(event, "alpha")]);
  });
});

describe("shell services", () => {
  it("picks a modpack file and tells its source by extension, null when cancelled", async () => {
    const answers = ["/home/me/Pack.MRPACK", "/home/me/pack.zip", null];
    installShellDouble({ "plugin:dialog|open": () => answers.shift() });
    await expect(api.pickModpackFile()).resolves.toEqual({ path: "/home/me/Pack.MRPACK", source: "modrinth" });
    await expect(api.pickModpackFile()).resolves.toEqual({ path: "/home/me/pack.zip", source: "curseforge" });
    await expect(api.pickModpackFile()).resolves.toBeNull();
  });

  it("turns local paths into asset addresses and account ids into avatar paths", () => {
    expect(api.fileSrc("/data/VexoraLauncher/thumbnails/a b.png")).toBe(
      "asset://localhost/%2Fdata%2FVexoraLauncher%2Fthumbnails%2Fa%20b.png",
    );
    expect(api.avatarUrl("069a79f4-44e9-4726-a5be-fca90e38aaf5")).toMatch(/\/avatar\/069a79f444e94726a5befca90e38aaf5\/64$/);
    expect(api.avatarUrl("abc", 128)).toMatch(/\/avatar\/abc\/128$/);
  });
});

describe("helpers", () => {
  it.each([
    [0, "0 B"],
    [0.5, "0 B"],
    [undefined, "0 B"],
    [1023, "1023 B"],
    [1024, "1.0 KB"],
    [1536, "1.5 KB"],
    [5 * 1024 * 1024, "5.0 MB"],
    [1024 ** 3, "1.0 GB"],
    [1024 ** 5, "1024.0 TB"],
  ])("formatBytes(%s) is %s", (count, text) => {
    expect(api.formatBytes(count)).toBe(text);
  });

  it("tells on/off flavor groups from choice lists", () => {
    const group = (id: string, ...choices: string[]) => ({ id, choices: choices.map((choice) => ({ id: choice })) });
    expect(isToggleGroup(group("shaders", "shaders_off", "shaders_on"))).toBe(true);
    expect(isToggleGroup(group("shaders", "shaders_on", "shaders_off", "shaders_low"))).toBe(false);
    expect(isToggleGroup(group("shaders", "maps_on", "maps_off"))).toBe(false);
    expect(isToggleGroup(group("shaders", "shaders_on", "shaders_on"))).toBe(false);
  });

  it("notifies face-texture listeners only of real changes", () => {
    let calls = 0;
    const stop = api.subscribeFaceTextures(() => calls++);
    api.setFaceTexture("acc-1", "https://example.test/a.png");
    api.setFaceTexture("acc-1", "https://example.test/a.png");
    api.setFaceTexture("acc-never", null);
    expect(calls).toBe(1);
    api.setFaceTexture("acc-1", "");
    expect(api.getFaceTexture("acc-1")).toBeUndefined();
    expect(calls).toBe(2);
    stop();
    api.setFaceTexture("acc-1", "https://example.test/b.png");
    expect(calls).toBe(2);
  });

  it("reads a broken cache entry as nothing and overwrites it", () => {
    localStorage.setItem("mi:modrinth:sodium:", "{not json");
    expect(readModInfoCache("modrinth", "sodium", null)).toBeNull();
    writeModInfoCache("modrinth", "sodium", null, { title: "Sodium" });
    expect(readModInfoCache("modrinth", "sodium", undefined)).toEqual({ title: "Sodium" });
    writeShareDiffCache("alpha", []);
    expect(readShareDiffCache("alpha")).toEqual([]);
    writeShareDiffCache("alpha", null);
    expect(localStorage.getItem("sharediff:alpha")).toBeNull();
  });
});
