import { describe, expect, it } from "vitest";
import { resolveInstance, runCommandLine } from "../../src/commands";
import type { Instance, LauncherSettings } from "../../src/api/types";
import { fakeContext, type FakeSetup } from "./commands_fake_context";
import { accountOf, instanceOf, settingsOf } from "./records";

const pack = (id: string, name: string, extra: Partial<Instance> = {}): Instance => instanceOf({ id, name, ...extra });

const instances = [
  pack("survival", "Survival World", { pack: { kind: "none" }, max_memory_mb: 4096, loader: "fabric", minecraft_version: "1.21.1" }),
  pack("skyblock-2", "Skyblock Two", { pack: { kind: "modrinth", project_id: "p", version_id: "v" } }),
  pack("skyfactory", "SkyFactory"),
  pack("create", "Create: Above and Beyond"),
];

async function run(line: string, setup: FakeSetup = {}) {
  const fake = fakeContext({ instances, selectedId: "survival", ...setup });
  await runCommandLine(line, fake.ctx);
  return fake;
}

describe("runCommandLine", () => {
  it("runs the commands split at ';' and line breaks in order, awaiting each", async () => {
    const order: string[] = [];
    const fake = await run("settings set max-memory 6144 ;\n\n settings get max-memory\r\ntheme vizad-nord", {
      settings: settingsOf({ default_max_memory_mb: 4096 }),
    });
    fake.ctx.applySettings.mock.calls.forEach(([change]) => order.push(Object.keys(change).join()));
    expect(order).toEqual(["default_max_memory_mb", "theme,accent_color"]);
    expect(fake.toasts).toEqual([
      { message: "Set max-memory = 6144.", kind: "success" },
      { message: "max-memory = 6144", kind: "success" },
      { message: "Theme set to vizad-nord.", kind: "success" },
    ]);
  });

  it("stops the line at the first failure; the earlier command keeps its effect", async () => {
    const fake = await run("accent #123456; settings set max-memory 100; theme vizad-light", { settings: settingsOf({}) });
    expect(fake.ctx.applySettings.mock.calls).toEqual([[{ accent_color: "#123456" }]]);
    expect(fake.toasts.map((entry) => entry.kind)).toEqual(["success", "error"]);
    expect(fake.toasts[1].message).toBe("must be ≥ 512");
  });

  it.each([
    ["nonsense words; theme vizad-light", "Unknown command: nonsense words"],
    ["instance launch; theme vizad-light", "instance launch - Missing: <instance>"],
    ["world list; theme vizad-light", "Error: No instance selected."],
    ["instance info nothing-like-it; theme vizad-light", 'Error: No instance matching "nothing-like-it".'],
  ])("%s shows one error toast and runs nothing after it", async (line, message) => {
    const fake = await run(line, { selectedId: null });
    expect(fake.toasts).toEqual([{ message, kind: "error" }]);
    expect(fake.ctx.applySettings).not.toHaveBeenCalled();
  });

  it("shows a refused back-end call with the back end's own text", async () => {
    const fake = await run("instance delete survival; instance list", {
      api: { deleteInstance: () => Promise.reject("instance 'survival' was not found") },
    });
    expect(fake.toasts).toEqual([{ message: "instance 'survival' was not found", kind: "error" }]);
    expect(fake.ctx.refreshInstances).not.toHaveBeenCalled();
    expect(fake.ctx.nav).not.toHaveBeenCalled();
  });

  it("shows nothing for a command that returns no result", async () => {
    const fake = await run("instance create");
    expect(fake.ctx.openModal).toHaveBeenCalledWith("add-instance");
    expect(fake.toasts).toEqual([]);
  });
});

describe("settings set", () => {
  it.each<[string, Partial<LauncherSettings> | null, string]>([
    ["max-memory 6144", { default_max_memory_mb: 6144 }, "Set max-memory = 6144."],
    ["max-memory 1023.6", { default_max_memory_mb: 1024 }, "Set max-memory = 1023.6."],
    ["max-memory 100", null, "must be ≥ 512"],
    ["max-memory lots", null, "expected a number"],
    ["min-memory 256", { default_min_memory_mb: 256 }, "Set min-memory = 256."],
    ["download-concurrency 0", null, "must be ≥ 1"],
    ["discord-rpc Yes", { discord_rpc: true }, "Set discord-rpc = Yes."],
    ["dev-mode OFF", { dev_mode: false }, "Set dev-mode = OFF."],
    ["auto-update sometimes", null, "expected true/false"],
    ["launch-behavior hide", { launch_behavior: "hide" }, "Set launch-behavior = hide."],
    ["launch-behavior Hide", null, "expected keep|hide|quit"],
    ["java-policy custom", { java_policy: "custom" }, "Set java-policy = custom."],
    ["resolution 1920 × 1080", { default_resolution: [1920, 1080] }, "Set resolution = 1920 × 1080."],
    ["resolution 1280X720", { default_resolution: [1280, 720] }, "Set resolution = 1280X720."],
    ["resolution 1280 by 720", null, "expected WIDTHxHEIGHT"],
    ["locale fr", { locale: "fr" }, "Set locale = fr."],
    [
      "colour blue",
      null,
      "Unknown key. Try one of: launch-behavior, java-policy, max-memory, min-memory, download-concurrency, resolution, locale, discord-rpc…",
    ],
  ])("%s", async (rest, change, message) => {
    const fake = await run(`settings set ${rest}`);
    expect(fake.ctx.applySettings.mock.calls).toEqual(change ? [[change]] : []);
    expect(fake.toasts).toEqual([{ message, kind: change ? "success" : "error" }]);
  });

  it("settings get reads the loaded field as JSON and fails before settings are loaded", async () => {
    expect((await run("settings get resolution", { settings: settingsOf({ default_resolution: [800, 600] }) })).toasts[0].message).toBe(
      "resolution = [800,600]",
    );
    expect((await run("settings get locale", { settings: null })).toasts[0]).toEqual({ message: 'Unknown key "locale".', kind: "error" });
    expect((await run("settings get nope")).toasts[0].message).toBe('Unknown key "nope".');
  });
});

describe("instance set", () => {
  it.each<[string, Partial<Instance> | null, string]>([
    ["name  New Name ", { name: "New Name" }, "Survival World: set name."],
    ['name " "', null, "name cannot be empty"],
    ["max-memory 6144", { max_memory_mb: 6144 }, "Survival World: set max-memory."],
    ["min-memory 1024", { min_memory_mb: 1024 }, "Survival World: set min-memory."],
    ["max-memory 6144.5", null, "expected MB"],
    ["min-memory 0", null, "expected MB"],
    ["max-memory lots", null, "expected MB"],
    ["java-path /usr/bin/java", { java_path: "/usr/bin/java" }, "Survival World: set java-path."],
    ["java-policy system", { java_policy: "system" }, "Survival World: set java-policy."],
    ["java-policy System", null, "expected auto|system|custom"],
    ["resolution 854x480", { resolution: [854, 480] }, "Survival World: set resolution."],
    ["resolution 854", null, "expected WIDTHxHEIGHT"],
    ["jvm-args -Xss2m   -XX:+UseG1GC", { extra_jvm_args: ["-Xss2m", "-XX:+UseG1GC"] }, "Survival World: set jvm-args."],
    ["notes remember the beacon", { notes: "remember the beacon" }, "Survival World: set notes."],
    [
      "colour red",
      null,
      'Unknown key "colour". Options: name, max-memory, min-memory, java-path, java-policy, resolution, jvm-args, notes',
    ],
  ])("%s", async (rest, change, message) => {
    const fake = await run(`instance set survival ${rest}`);
    expect(fake.ctx.saveInstance.mock.calls).toEqual(change ? [[{ ...instances[0], ...change }]] : []);
    expect(fake.toasts).toEqual([{ message, kind: change ? "success" : "error" }]);
  });
});

describe("theme and accent", () => {
  it.each<[string, Partial<LauncherSettings> | null, string]>([
    ["theme vizad-nord", { theme: "vizad-nord", accent_color: "#3b82f6" }, "Theme set to vizad-nord."],
    ["theme vizad-grey", { theme: "vizad-grey", accent_color: null }, "Theme set to vizad-grey."],
    ["theme system", { theme: "system", accent_color: null }, "Theme set to system."],
    [
      "theme Vizad-Nord",
      null,
      "Unknown theme. Try: system, vizad-dark, vizad-light, vizad-grey, vizad-ocean, vizad-mocha, vizad-nord, vizad-rose, vizad-amethyst, vizad-crimson, vizad-forest",
    ],
    ["accent 3B82F6", { accent_color: "#3B82F6" }, "Accent set to #3B82F6."],
    ["accent #10b981", { accent_color: "#10b981" }, "Accent set to #10b981."],
    ["accent DEFAULT", { accent_color: null }, "Accent reset to default."],
    ["accent abcde", null, "Expected a #rrggbb hex color."],
    ["accent #ggggggg", null, "Expected a #rrggbb hex color."],
  ])("%s", async (line, change, message) => {
    const fake = await run(line);
    expect(fake.ctx.applySettings.mock.calls).toEqual(change ? [[change]] : []);
    expect(fake.toasts).toEqual([{ message, kind: change ? "success" : "error" }]);
  });
});

describe("resolveInstance", () => {
  const ctx = (selectedId: string | null = null) => fakeContext({ instances, selectedId }).ctx;
  it.each([
    ["SKYFACTORY", "skyfactory"],
    ["skyblock-2", "skyblock-2"],
    ["  survival world ", "survival"],
    ["create", "create"],
    ["above", "create"],
    ["skyf", "skyfactory"],
  ])("%s resolves to %s", (text, id) => {
    expect(resolveInstance(ctx(), text).id).toBe(id);
  });

  it("answers the selected instance for no text, and fails without a selection", () => {
    expect(resolveInstance(ctx("create"), undefined).id).toBe("create");
    expect(() => resolveInstance(ctx(), "")).toThrow("No instance selected - pass an instance name.");
  });

  it.each([
    ["Sky", 'Ambiguous instance "Sky" - be more specific.'],
    ["o", 'Ambiguous instance "o" - be more specific.'],
    ["Nether", 'No instance matching "Nether".'],
  ])("%s fails", (text, message) => {
    expect(() => resolveInstance(ctx("survival"), text)).toThrow(message);
  });

  it("a query starting one name and contained in another resolves to the one it starts", () => {
    const list = [pack("a", "Vanilla Plus"), pack("b", "Plus Ultra")];
    expect(resolveInstance(fakeContext({ instances: list }).ctx, "plus").id).toBe("b");
  });
});

describe("registry commands", () => {
  const worlds = [{ name: "New World", folder: "New World" }, { name: "Hardcore", folder: "hc" }];
  const servers = [{ name: "Hypixel", ip: "mc.hypixel.net" }];

  it.each([
    ['instance launch "Survival World" --server hyp', { kind: "server", ip: "mc.hypixel.net" }],
    ["instance launch survival --world hard --server hyp", { kind: "server", ip: "mc.hypixel.net" }],
    ["instance launch survival --world hard", { kind: "world", folder: "hc" }],
    ["instance launch survival --server", null],
    ["instance launch survival", null],
  ])("%s launches with its quick-play target", async (line, target) => {
    const fake = await run(line, { selectedId: null, api: { listWorlds: async () => worlds, listServers: async () => servers } });
    expect(fake.ctx.play).toHaveBeenCalledWith("survival", target);
    expect(fake.toasts).toEqual([{ message: "Launching Survival World…", kind: "success" }]);
  });

  it("a quick-play target that matches nothing fails before launching", async () => {
    const fake = await run("instance launch survival --server nowhere", { api: { listServers: async () => servers } });
    expect(fake.ctx.play).not.toHaveBeenCalled();
    expect(fake.toasts).toEqual([{ message: 'Error: No server "nowhere" in Survival World.', kind: "error" }]);
  });

  it("a delete whose name matches nothing deletes nothing, also with a selection", async () => {
    const fake = await run("instance delete nether", { api: { deleteInstance: async () => null } });
    expect(fake.api.deleteInstance).not.toHaveBeenCalled();
    expect(fake.toasts).toEqual([{ message: 'Error: No instance matching "nether".', kind: "error" }]);
  });

  it("stops only a running instance, after selecting it", async () => {
    expect((await run("instance stop create")).toasts).toEqual([{ message: "Create: Above and Beyond isn't running.", kind: "error" }]);
    const fake = await run("instance stop create", { running: ["create"] });
    expect(fake.ctx.selectInstance).toHaveBeenCalledWith("create");
    expect(fake.ctx.stop).toHaveBeenCalled();
    expect(fake.toasts[0].message).toBe("Stopping Create: Above and Beyond…");
  });

  it("info describes loader, memory and lock", async () => {
    expect((await run("instance info survival")).toasts[0].message).toBe("Survival World - fabric 1.21.1, RAM 4096MB, locked");
  });

  it.each([
    ["modpack status", "Error: Survival World is not a modpack instance."],
    ["skin list", "Error: No account signed in."],
  ])("%s checks its precondition", async (line, message) => {
    expect((await run(line)).toasts).toEqual([{ message, kind: "error" }]);
  });

  it.each([
    ["a newer version", { installed_version: "v1", latest_version: "v2", update_available: true }, "Skyblock: v1 → v2 (update available)"],
    ["files of the same version that failed", { installed_version: "v1", latest_version: "v1", update_available: true, complete: false, failed: ["mods/a.jar"] }, "Skyblock: v1 → v1"],
  ])("modpack status offers an update only for %s", async (_case, status, message) => {
    const fake = await run("modpack status", { selectedId: "skyblock-2", api: { modpackStatus: () => ({ name: "Skyblock", ...status }) } });
    expect(fake.toasts[0].message).toBe(message);
  });

  it.each([
    ["sync", "syncModpack", "Syncing Skyblock Two…"],
    ["repair", "repairModpack", "Repairing Skyblock Two…"],
    ["reinstall", "reinstallModpack", "Reinstalling Skyblock Two…"],
  ])("modpack %s starts its worker and says so", async (word, call, message) => {
    const fake = await run(`modpack ${word}`, { selectedId: "skyblock-2", api: { [call]: async () => null } });
    expect(fake.api[call]).toHaveBeenCalledWith("skyblock-2");
    expect(fake.toasts).toEqual([{ message, kind: "success" }]);
  });

  it("skins need a Microsoft account", async () => {
    const accounts = { accounts: [accountOf({ id: "o", username: "Steve", kind: "offline" })], selected: "o" };
    expect((await run("skin apply x", { accounts })).toasts[0].message).toBe("Error: Skins require a Microsoft account.");
  });

  it("go refuses an unknown view and Global Files while it is off", async () => {
    expect((await run("go Nowhere")).toasts).toEqual([{ message: 'Unknown view "Nowhere"', kind: "error" }]);
    expect((await run("open:global-files")).toasts[0].message).toBe("Global Files is disabled in Settings");
    const fake = await run("go WORLDS; open:global-files", { settings: settingsOf({ global_files_enabled: true }) });
    expect(fake.ctx.nav.mock.calls).toEqual([["worlds"], ["global-files"]]);
  });

  it("content install reports the dependencies that came with the top hit", async () => {
    const fake = await run("content install sodium --source curseforge", {
      api: {
        searchContent: async () => [{ project_id: "AANobbMI", title: "Sodium" }],
        installContent: async () => ({ item: {}, dependencies: [{}, {}] }),
      },
    });
    expect(fake.api.searchContent).toHaveBeenCalledWith("survival", "sodium", "mod", "curseforge", 0, expect.objectContaining({ sort: null }));
    expect(fake.api.installContent).toHaveBeenCalledWith("survival", "AANobbMI", "mod", "curseforge", expect.anything(), null);
    expect(fake.toasts[0].message).toBe("Installed Sodium (+2 deps).");
  });

  it("content remove refuses modpack content", async () => {
    const fake = await run("content remove jei", {
      api: { listMods: async () => [{ title: "", name: "JEI", filename: "jei.jar", path: "/m/jei.jar", managed: true }], removeContent: async () => null },
    });
    expect(fake.api.removeContent).not.toHaveBeenCalled();
    expect(fake.toasts[0]).toEqual({ message: "JEI is managed by the modpack.", kind: "error" });
  });

  it("account list marks the selected account", async () => {
    const accounts = { accounts: [accountOf({ id: "a", username: "Alex" }), accountOf({ id: "s", username: "Steve" })], selected: "s" };
    expect((await run("account list", { accounts })).toasts[0].message).toBe("Alex, Steve *");
  });
});
