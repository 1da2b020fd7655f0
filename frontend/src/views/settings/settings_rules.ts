// The whole-record rules of the launcher settings page: every change is the current record with
// only its own keys replaced, so that the root can show and save it as one record.
import type { LauncherSettings } from "../../api/types";
import { accentSwatches } from "../../theme";

/** The keys each section's reset copies from the default record, by the section's message namespace. */
export const sectionResetKeys = {
  memory: ["default_max_memory_mb", "default_min_memory_mb"],
  start: ["launch_behavior", "console_on_launch", "console_on_crash", "console_on_quit"],
  window: ["default_resolution", "start_minimized"],
  commands: ["pre_launch_command", "post_exit_command"],
  java: ["java_policy", "java_path"],
  appearance: ["theme", "accent_color", "reduce_motion", "high_contrast", "close_to_tray"],
  language: ["locale", "pseudo_localize"],
  playtime: ["record_playtime", "show_playtime", "playtime_in_hours"],
  integrations: ["discord_rpc"],
  featured: ["show_featured"],
  globalFiles: ["global_files_enabled"],
  instances: ["folders_above_instances"],
  advanced: ["advanced_mode"],
  curseforge: ["curseforge_api_key"],
} as const satisfies Record<string, readonly (keyof LauncherSettings)[]>;

export type ResettableSection = keyof typeof sectionResetKeys;

export function resetSection(
  current: LauncherSettings,
  defaults: LauncherSettings,
  section: ResettableSection,
): LauncherSettings {
  return withKeysOf(current, defaults, sectionResetKeys[section]);
}

/** What "Reset all" keeps of the user's record: their selection, folders and the version seen last. */
const keptOnResetAll = ["selected_instance", "instance_folders", "last_version"] as const;

export function resetAll(current: LauncherSettings, defaults: LauncherSettings): LauncherSettings {
  return withKeysOf(defaults, current, keptOnResetAll);
}

/** `base` with the `keys` of `source`. */
function withKeysOf<K extends keyof LauncherSettings>(base: LauncherSettings, source: LauncherSettings, keys: readonly K[]): LauncherSettings {
  const next = { ...base };
  for (const key of keys) next[key] = source[key];
  return next;
}

/** The settings that are switches. */
export type SettingFlag = {
  [K in keyof LauncherSettings]-?: NonNullable<LauncherSettings[K]> extends boolean ? K : never;
}[keyof LauncherSettings];

/** A switch's stored state, or `fallback` when the record holds none. */
export function flagOf(settings: LauncherSettings, key: SettingFlag, fallback: boolean): boolean {
  const value = settings[key];
  return typeof value === "boolean" ? value : fallback;
}

export const minWidth = 640;
export const minHeight = 480;
const fallbackWidth = 1280;
const fallbackHeight = 720;

type Resolution = [number, number] | null;

/** The stored pair when it is one, else null. */
export function storedResolution(value: unknown): Resolution {
  if (!Array.isArray(value) || value.length !== 2) return null;
  const [width, height] = value;
  return typeof width === "number" && typeof height === "number" ? [width, height] : null;
}

/** A typed width or height against the stored pair: the other side falls back; emptying either clears the pair. */
export function nextResolution(stored: unknown, side: "width" | "height", value: number | null): Resolution {
  if (value === null) return null;
  const pair = storedResolution(stored);
  if (side === "width") return [Math.max(minWidth, value), pair?.[1] ?? fallbackHeight];
  return [pair?.[0] ?? fallbackWidth, Math.max(minHeight, value)];
}

/** A command or key field's text as saved: trimmed, null when nothing is left. */
export function optionalText(text: string): string | null {
  const trimmed = text.trim();
  return trimmed === "" ? null : trimmed;
}

export const parallelChoices = [1, 4, 8, 16, 24, 32] as const;

/** A chosen parallel-downloads value: 16 when it is no number, never below 1. */
export function parallelDownloads(value: unknown): number {
  const number = typeof value === "number" ? value : Number(value);
  if (!Number.isFinite(number)) return 16;
  return Math.max(1, Math.round(number));
}

/** The folder list with one more folder, or null when it is already there (nothing to save). */
export function withFolder(list: readonly string[], folder: string): string[] | null {
  return list.includes(folder) ? null : [...list, folder];
}

export function storedFolders(value: unknown): string[] {
  return Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === "string") : [];
}

/** Which accent control is marked: the default swatch, one fixed swatch (any case), or the custom picker. */
export function accentMark(accent: unknown): { kind: "default" } | { kind: "fixed"; color: string } | { kind: "custom" } {
  if (typeof accent !== "string" || accent === "") return { kind: "default" };
  const color = accentSwatches.find((swatch) => swatch.toLowerCase() === accent.toLowerCase());
  return color ? { kind: "fixed", color } : { kind: "custom" };
}

/** The installed path in `install_cli`'s answer: the text before the first " - ", else all of it. */
export function cliPathFromAnswer(answer: string): string {
  const cut = answer.indexOf(" - ");
  return cut === -1 ? answer : answer.slice(0, cut);
}
