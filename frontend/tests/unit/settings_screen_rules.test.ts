import { describe, expect, it } from "vitest";
import type { LauncherSettings } from "../../src/api/types";
import { gitHostProviders } from "../../src/views/settings/git_hosts";
import { javaChoiceChange, javaChoiceShown } from "../../src/views/settings/java_data";
import {
  accentMark,
  cliPathFromAnswer,
  nextResolution,
  optionalText,
  parallelDownloads,
  resetAll,
  resetSection,
  sectionResetKeys,
  withFolder,
  type ResettableSection,
} from "../../src/views/settings/settings_rules";
import { folderOf, settingsOf } from "./records";

// Every key that any section resets, with a default and a user value that differ.
const defaults: LauncherSettings = settingsOf({
  default_max_memory_mb: 4096,
  default_min_memory_mb: 512,
  launch_behavior: "keep",
  console_on_launch: false,
  console_on_crash: true,
  console_on_quit: false,
  default_resolution: null,
  start_minimized: false,
  pre_launch_command: null,
  post_exit_command: null,
  java_policy: "auto",
  java_path: null,
  theme: "vizad-grey",
  accent_color: null,
  reduce_motion: false,
  high_contrast: false,
  close_to_tray: false,
  locale: "pt",
  pseudo_localize: false,
  record_playtime: true,
  show_playtime: true,
  playtime_in_hours: false,
  discord_rpc: true,
  show_featured: true,
  global_files_enabled: false,
  folders_above_instances: false,
  advanced_mode: false,
  curseforge_api_key: null,
  forge_tokens: {},
  selected_instance: null,
  instance_folders: [],
  last_version: null,
  download_concurrency: 16,
});

const user: LauncherSettings = settingsOf({
  default_max_memory_mb: 8192,
  default_min_memory_mb: 2048,
  launch_behavior: "quit",
  console_on_launch: true,
  console_on_crash: false,
  console_on_quit: true,
  default_resolution: [1920, 1080],
  start_minimized: true,
  pre_launch_command: "echo pre",
  post_exit_command: "echo post",
  java_policy: "custom",
  java_path: "/opt/java/bin/java",
  theme: "vizad-nord",
  accent_color: "#3b82f6",
  reduce_motion: true,
  high_contrast: true,
  close_to_tray: true,
  locale: "fr",
  pseudo_localize: true,
  record_playtime: false,
  show_playtime: false,
  playtime_in_hours: true,
  discord_rpc: false,
  show_featured: false,
  global_files_enabled: true,
  folders_above_instances: true,
  advanced_mode: true,
  curseforge_api_key: "$2a$10$mine",
  forge_tokens: { github: "ghp_x" },
  selected_instance: "inst-1",
  instance_folders: [folderOf({ id: "f1", name: "Modded" })],
  last_version: "1.4.0",
  download_concurrency: 4,
});

describe("section resets", () => {
  it.each(Object.entries(sectionResetKeys) as [ResettableSection, readonly (keyof LauncherSettings)[]][])(
    "%s resets exactly its own keys",
    (section, keys) => {
      const next = resetSection(user, defaults, section);
      const changed = (Object.keys(user) as (keyof LauncherSettings)[]).filter((key) => JSON.stringify(next[key]) !== JSON.stringify(user[key]));
      expect(changed.sort()).toEqual([...keys].sort());
      for (const key of keys) expect(next[key]).toEqual(defaults[key]);
    },
  );
});

describe("reset all", () => {
  it("takes the defaults but keeps the selection, the folders and the last version", () => {
    const next = resetAll(user, defaults);
    expect(next).toEqual({
      ...defaults,
      selected_instance: "inst-1",
      instance_folders: [folderOf({ id: "f1", name: "Modded" })],
      last_version: "1.4.0",
    });
    expect(next.curseforge_api_key).toBeNull();
    expect(next.forge_tokens).toEqual({});
  });
});

describe("the default game window", () => {
  it.each<[string, unknown, "width" | "height", number | null, unknown]>([
    ["a width with no stored height", null, "width", 1920, [1920, 720]],
    ["a height with no stored width", null, "height", 1080, [1280, 1080]],
    ["a width beside a stored height", [1280, 900], "width", 1600, [1600, 900]],
    ["a width below the minimum", [1920, 1080], "width", 100, [640, 1080]],
    ["a height below the minimum", [1920, 1080], "height", 10, [1920, 480]],
    ["an emptied width", [1920, 1080], "width", null, null],
    ["an emptied height", [1920, 1080], "height", null, null],
    ["a broken stored pair", ["wide", 2], "width", 800, [800, 720]],
  ])("%s", (_name, stored, side, value, saved) => {
    expect(nextResolution(stored, side, value)).toEqual(saved);
  });
});

describe("small value rules", () => {
  it.each<[unknown, number]>([
    [8, 8],
    ["24", 24],
    [0, 1],
    [-4, 1],
    ["lots", 16],
    [Number.NaN, 16],
  ])("parallel downloads %s saves %s", (chosen, saved) => {
    expect(parallelDownloads(chosen)).toBe(saved);
  });

  it.each<[string, string | null]>([
    ["   ", null],
    ["", null],
    ["  notify-send done  ", "notify-send done"],
  ])("the command text %j saves %j", (text, saved) => {
    expect(optionalText(text)).toBe(saved);
  });

  it("adds a watched folder only once, by exact text", () => {
    const list = ["/home/me/Downloads"];
    expect(withFolder(list, "/home/me/Downloads")).toBeNull();
    expect(withFolder(list, "/home/me/downloads")).toEqual(["/home/me/Downloads", "/home/me/downloads"]);
    expect(list).toEqual(["/home/me/Downloads"]);
  });

  it.each<[string, string]>([
    ["/home/me/.local/bin/vexora - add ~/.local/bin to your PATH", "/home/me/.local/bin/vexora"],
    ["/a b/vexora - first - second", "/a b/vexora"],
    ["/home/me/.local/bin/vexora", "/home/me/.local/bin/vexora"],
    ["/opt/x-y/vexora", "/opt/x-y/vexora"],
  ])("the install_cli answer %j gives the path %j", (answer, path) => {
    expect(cliPathFromAnswer(answer)).toBe(path);
  });
});

describe("the accent mark", () => {
  it.each<[unknown, ReturnType<typeof accentMark>]>([
    [null, { kind: "default" }],
    [undefined, { kind: "default" }],
    ["#3b82f6", { kind: "fixed", color: "#3b82f6" }],
    ["#3B82F6", { kind: "fixed", color: "#3b82f6" }],
    ["#123456", { kind: "custom" }],
    // The default accent is not one of the sixteen: stored, it is a custom colour.
    ["#1fbf63", { kind: "custom" }],
  ])("%s", (accent, mark) => {
    expect(accentMark(accent)).toEqual(mark);
  });
});

describe("which Java to use", () => {
  const listed = ["/rt/17/bin/java"];
  it.each<[unknown, unknown, string]>([
    ["auto", "/rt/17/bin/java", "auto"],
    ["something", null, "auto"],
    ["system", null, "system"],
    ["custom", "/rt/17/bin/java", "/rt/17/bin/java"],
    ["custom", null, "custom"],
    ["custom", "/usr/lib/jvm/x/bin/java", "custom"],
  ])("policy %s with path %s shows %s", (policy, path, shown) => {
    expect(javaChoiceShown(policy, path, listed)).toBe(shown);
  });

  it.each<[string, string, Record<string, unknown>]>([
    ["auto", "/kept", { java_policy: "auto" }],
    ["system", "", { java_policy: "system" }],
    ["/rt/17/bin/java", "", { java_policy: "custom", java_path: "/rt/17/bin/java" }],
    ["custom", "", { java_policy: "custom", java_path: null }],
    ["custom", "  /x/java ", { java_policy: "custom", java_path: "/x/java" }],
  ])("choosing %s with the field %j saves", (choice, text, change) => {
    expect(javaChoiceChange(choice, text)).toEqual(change);
  });
});

describe("git-host providers", () => {
  it("link to each host's token page with the scopes a publish needs", () => {
    const [github, gitlab] = gitHostProviders;
    expect(github.label).toBe("GitHub");
    expect(new URL(github.tokenPage).pathname).toBe("/settings/tokens/new");
    expect(github.tokenPage).toContain("scopes=repo&description=VEXORANE%20Launcher");
    expect(gitlab.label).toBe("GitLab");
    expect(new URL(gitlab.tokenPage).pathname).toBe("/-/user_settings/personal_access_tokens");
    expect(gitlab.tokenPage).toContain("name=VEXORANE%20Launcher&scopes=api,write_repository");
  });
});
