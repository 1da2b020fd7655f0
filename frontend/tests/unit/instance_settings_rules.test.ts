import { describe, expect, it } from "vitest";
import type { Instance } from "../../src/api/types";
import {
  autoJoinFromValue,
  autoJoinMissing,
  autoJoinValue,
  integrationMode,
  integrationsWith,
  javaChoice,
  javaFieldsOf,
  jvmArgsFromText,
  jvmPresets,
  loaderVersionFromText,
  loaderVersionText,
  renamed,
  resolutionWithHeight,
  resolutionWithWidth,
  shownJvmPreset,
  shownSections,
  tagsWith,
} from "../../src/views/instance_settings/settings_rules";
import { loaderIdOfKind, loaderKindOfId } from "../../src/components/version_picker/loader_choices";
import { instanceOf, settingsOf } from "./records";

describe("javaChoice", () => {
  it.each([
    [null, null, "default"],
    [null, "/usr/bin/java", "default"],
    ["auto", null, "auto"],
    ["system", null, "system"],
    ["custom", null, "custom"],
    ["auto", "/usr/bin/java", "custom"],
  ])("policy %s and path %s show %s", (java_policy, java_path, shown) => {
    expect(javaChoice({ java_policy, java_path })).toBe(shown);
  });

  it("saves what each choice means, keeping the path only for a custom one", () => {
    expect(javaFieldsOf("default", "/j")).toEqual({ java_policy: null, java_path: null });
    expect(javaFieldsOf("custom", "/j")).toEqual({ java_policy: "custom", java_path: "/j" });
    expect(javaFieldsOf("system", "/j")).toEqual({ java_policy: "system", java_path: null });
  });
});

describe("loader version text", () => {
  it.each([
    [{ channel: "stable" }, "stable"],
    [{ channel: "unstable" }, "unstable"],
    [{ channel: "exact", value: "0.16.9" }, "0.16.9"],
  ])("%j reads as %s and back", (version, text) => {
    expect(loaderVersionText(version)).toBe(text);
    expect(loaderVersionFromText(text)).toEqual(version);
  });

  it("reads a missing version as the stable channel", () => {
    expect(loaderVersionText(undefined)).toBe("stable");
  });
});

describe("loader spellings", () => {
  it("converts NeoForge between the record and the screens", () => {
    expect(loaderIdOfKind("neo_forge")).toBe("neoforge");
    expect(loaderKindOfId("neoforge")).toBe("neo_forge");
    expect(loaderKindOfId("fabric")).toBe("fabric");
    expect(loaderIdOfKind("unknown")).toBe("vanilla");
  });
});

describe("shownJvmPreset", () => {
  const balanced = [...jvmPresets[1].args];
  it.each([
    ["an empty list", [] as string[], "none"],
    ["the balanced flags", balanced, "balanced"],
    ["the balanced flags reversed", [...balanced].reverse(), "balanced"],
    ["one extra argument", [...balanced, "-Xss2M"], "custom"],
    ["Aikar's flags shuffled", [...jvmPresets[2].args].sort(), "aikars"],
  ])("%s shows %s", (_name, args, preset) => {
    expect(shownJvmPreset(args)).toBe(preset);
  });

  it("splits typed arguments at runs of white space", () => {
    expect(jvmArgsFromText("  -Xmx2G \n\t -XX:+UseG1GC  ")).toEqual(["-Xmx2G", "-XX:+UseG1GC"]);
    expect(jvmArgsFromText("   ")).toEqual([]);
  });
});

describe("resolution", () => {
  it.each([
    ["a width alone", resolutionWithWidth(null, 1600), [1600, 720]],
    ["a width beside a height", resolutionWithWidth([1280, 900], 1600), [1600, 900]],
    ["a height alone", resolutionWithHeight(null, 900), [1280, 900]],
    ["a height beside a width", resolutionWithHeight([1600, 720], 900), [1600, 900]],
    ["an emptied width", resolutionWithWidth([1600, 900], null), null],
    ["an emptied height", resolutionWithHeight([1600, 900], null), null],
  ])("%s", (_name, result, expected) => {
    expect(result).toEqual(expected);
  });
});

describe("tags and renames", () => {
  it.each([
    ["Survival ", ["pvp"], ["pvp", "survival"]],
    ["PVP", ["pvp"], null],
    ["   ", ["pvp"], null],
  ])("typing %j beside %j saves %j", (typed, tags, saved) => {
    expect(tagsWith(tags, typed)).toEqual(saved);
  });

  it.each([
    ["  New  ", "Old", "New"],
    ["Old", "Old", null],
    [" Old ", "Old", null],
    ["   ", "Old", null],
  ])("renaming to %j from %j saves %j", (typed, name, saved) => {
    expect(renamed(typed, name)).toBe(saved);
  });
});

describe("auto-join", () => {
  it.each([
    [{ kind: "world", folder: "New World" } as const, "world:New World"],
    [{ kind: "server", ip: "play.example.com:25565" } as const, "server:play.example.com:25565"],
  ])("%j round-trips through its list value, split at the first colon", (target, value) => {
    expect(autoJoinValue(target)).toBe(value);
    expect(autoJoinFromValue(value)).toEqual(target);
  });

  it("maps no target to the empty value and back", () => {
    expect(autoJoinValue(null)).toBe("");
    expect(autoJoinFromValue("")).toBeNull();
  });

  const target = { kind: "world", folder: "gone" } as const;
  it.each([
    ["before either list", null, null, false],
    ["with only the worlds", [], null, false],
    ["once both came without it", [], [], true],
    ["once both came with it", [{ folder: "gone", name: "Gone" }], [], false],
  ])("warns of a missing target %s: %s", (_name, worlds, servers, warned) => {
    expect(autoJoinMissing(target, worlds, servers)).toBe(warned);
  });

  it("looks servers up by address", () => {
    expect(autoJoinMissing({ kind: "server", ip: "a" }, [], [{ name: "", ip: "a" }])).toBe(false);
    expect(autoJoinMissing({ kind: "server", ip: "a" }, [], [{ name: "a", ip: "b" }])).toBe(true);
  });
});

describe("integration modes", () => {
  it.each([
    [undefined, "auto"],
    [{}, "auto"],
    [{ createmod_schematics: true }, "on"],
    [{ createmod_schematics: false }, "off"],
  ])("%j shows %s", (integrations, mode) => {
    expect(integrationMode(integrations, "createmod_schematics")).toBe(mode);
  });

  it("removes the id for auto and keeps the others", () => {
    const held = { createmod_schematics: true, minecraft_schematics: false };
    expect(integrationsWith(held, "createmod_schematics", "auto")).toEqual({ minecraft_schematics: false });
    expect(integrationsWith(held, "createmod_schematics", "off")).toEqual({ createmod_schematics: false, minecraft_schematics: false });
    expect(integrationsWith(undefined, "abfielder_schematics", "on")).toEqual({ abfielder_schematics: true });
    expect(held).toEqual({ createmod_schematics: true, minecraft_schematics: false });
  });
});

describe("shownSections", () => {
  const plain = instanceOf({ id: "a", name: "A", pack: { kind: "none" } });
  const everywhere = ["details", "export", "account", "autoJoin", "memory", "quick", "java", "jvm", "window", "commands", "integrations"];

  it.each([
    ["a plain instance", plain, ["sharing", "version", "branding", "danger"], ["feeds", "globalFiles"]],
    ["a featured instance", { ...plain, featured: true, pack: { kind: "modrinth", project_id: "p", version_id: "v" } }, ["version", "feeds"], ["sharing", "branding", "danger"]],
    ["a locked pack", { ...plain, modpack_locked: true, pack: { kind: "modrinth", project_id: "p", version_id: "v" } }, ["sharing"], ["version", "feeds"]],
    ["an unlocked pack", { ...plain, modpack_locked: false, pack: { kind: "modrinth", project_id: "p", version_id: "v" } }, ["version"], ["feeds"]],
    ["a locked packwiz pack", { ...plain, modpack_locked: true, pack: { kind: "packwiz", url: "https://x/pack.toml" } }, ["feeds"], ["version"]],
    ["a locked instance without a pack", { ...plain, modpack_locked: true }, ["version"], []],
  ] as [string, Instance, string[], string[]][])("%s", (_name, instance, shown, hidden) => {
    const sections = shownSections(instance, settingsOf({ global_files_enabled: false }));
    for (const id of [...everywhere, ...shown]) expect(sections).toContain(id);
    for (const id of hidden) expect(sections).not.toContain(id);
  });

  it("shows Global Files only while the launcher setting is on, in its place", () => {
    expect(shownSections(plain, null)).not.toContain("globalFiles");
    const sections = shownSections(plain, settingsOf({ global_files_enabled: true }));
    expect(sections.slice(4, 7)).toEqual(["account", "globalFiles", "autoJoin"]);
  });
});
