import { describe, expect, it } from "vitest";
import type { Instance, LauncherSettings } from "../../src/api/types";
import { gigabytesText } from "../../src/components/widgets";
import { applicableQuickSettings, pinnedQuickSettings } from "../../src/views/quick_settings/quick_table";
import {
  javaChange,
  javaValue,
  maxMemoryChange,
  minMemoryChange,
  resolutionChange,
  splitArguments,
  splitTags,
  togglePin,
  trimmedOrNull,
} from "../../src/views/quick_settings/quick_rules";
import { instanceOf, settingsOf } from "./records";

const base = instanceOf({ id: "a", name: "A", pack: { kind: "none" } });
const settings: LauncherSettings = settingsOf({ default_max_memory_mb: 4096, default_min_memory_mb: 1024 });
const ids = (list: { id: string }[]) => list.map((entry) => entry.id);

describe("pinned quick settings", () => {
  it.each([
    [["max_memory", "notes"], ["max_memory", "notes"]],
    [["notes", "max_memory"], ["notes", "max_memory"]],
    [["branch", "flavors", "unknown", "notes"], ["notes"]],
    [["branch"], []],
    [undefined, []],
  ])("%o shows %o", (pinned, shown) => {
    expect(ids(pinnedQuickSettings(instanceOf({ ...base, pinned_settings: pinned })))).toEqual(shown);
  });

  it("offers the pack and feed settings only where they apply", () => {
    const packwiz: Instance = { ...base, featured: true, pack: { kind: "packwiz", url: "u", unsup: true } };
    expect(ids(applicableQuickSettings(base))).not.toContain("modpack_actions");
    expect(ids(applicableQuickSettings(packwiz))).toEqual([
      "max_memory",
      "java",
      "resolution",
      "modpack_actions",
      "branch",
      "flavors",
      "show_news",
      "show_playercount",
      "jvm_args",
      "pre_launch_command",
      "post_exit_command",
      "notes",
      "tags",
      "open_settings",
    ]);
  });

  it.each([
    [["notes"], "tags", ["notes", "tags"]],
    [["notes", "tags"], "notes", ["tags"]],
    // Pins that do not apply are kept when another is toggled.
    [["branch", "notes"], "java", ["branch", "notes", "java"]],
    [undefined, "java", ["java"]],
  ])("toggling in %o the pin %s gives %o", (pinned, id, next) => {
    expect(togglePin(pinned, id)).toEqual(next);
  });
});

describe("memory", () => {
  it.each([
    ["a maximum below the minimum sets both", { min_memory_mb: 4096 }, 2048, { max_memory_mb: 2048, min_memory_mb: 2048 }],
    ["a maximum above the minimum sets only it", { min_memory_mb: 1024 }, 8192, { max_memory_mb: 8192 }],
    ["an emptied maximum stores the default", { max_memory_mb: 8192 }, null, { max_memory_mb: 4096 }],
  ])("%s", (_, instance, entry, patch) => {
    expect(maxMemoryChange(entry, { ...base, ...instance }, settings)).toEqual(patch);
  });

  it.each([
    ["a minimum above the maximum stops at it", { max_memory_mb: 3072 }, 4096, 3072],
    ["a minimum below the maximum is kept", {}, 2048, 2048],
    ["an emptied minimum stores the default", {}, null, 1024],
    ["the default maximum bounds it without an own value", {}, 6144, 4096],
  ])("%s", (_, instance, entry, min) => {
    expect(minMemoryChange(entry, { ...base, ...instance }, settings)).toEqual({ min_memory_mb: min });
  });

  it.each([
    [3584, "3.5"],
    [4096, "4"],
    [1536, "1.5"],
  ])("%s MB reads %s GB", (mb, gb) => {
    expect(gigabytesText(mb)).toBe(gb);
  });
});

describe("Java", () => {
  it.each([
    [{}, "default"],
    [{ java_policy: "auto" }, "auto"],
    [{ java_policy: "system" }, "system"],
    [{ java_policy: "system", java_path: "/usr/bin/java" }, "custom"],
    [{ java_policy: "bogus" }, "default"],
  ])("%o selects %s", (fields, value) => {
    expect(javaValue({ ...base, ...fields })).toBe(value);
  });

  it.each([
    ["default", { java_policy: null, java_path: null }],
    ["custom", { java_policy: "custom" }],
    ["auto", { java_policy: "auto", java_path: null }],
    ["system", { java_policy: "system", java_path: null }],
  ] as const)("choosing %s stores %o", (choice, patch) => {
    expect(javaChange(choice)).toEqual(patch);
  });
});

describe("window size", () => {
  it.each([
    ["width with a height", [1920, 1080], "width", 1600, [1600, 1080]],
    ["width without a height", null, "width", 1600, [1600, 720]],
    ["height without a width", null, "height", 900, [1280, 900]],
    ["height with a width", [1920, 1080], "height", 900, [1920, 900]],
    ["an emptied width clears it", [1920, 1080], "width", null, null],
    ["an emptied height clears it", [1920, 1080], "height", null, null],
  ] as const)("%s", (_, resolution, field, entry, stored) => {
    const instance = { ...base, resolution: resolution ? ([...resolution] as [number, number]) : null };
    expect(resolutionChange(field, entry, instance)).toEqual({ resolution: stored ? [...stored] : null });
  });
});

describe("text fields", () => {
  it.each([
    ["  -Xss2m \n\t-XX:+UseG1GC  ", ["-Xss2m", "-XX:+UseG1GC"]],
    ["   ", []],
  ])("JVM arguments %j", (text, args) => {
    expect(splitArguments(text)).toEqual(args);
  });

  it.each([
    [" Survival, ,Friends ,survival", ["survival", "friends"]],
    [",,", []],
  ])("tags %j", (text, tags) => {
    expect(splitTags(text)).toEqual(tags);
  });

  it.each([
    ["  mangohud  ", "mangohud"],
    ["   ", null],
  ])("command %j", (text, stored) => {
    expect(trimmedOrNull(text)).toBe(stored);
  });
});
