// The changes the quick-setting controls make to an instance, as plain functions: each gives
// the fields to merge into the instance record.
import type { Instance, LauncherSettings } from "../../api/types";

export type InstancePatch = Partial<Instance>;

export const maxMemoryLimits = { min: 1024, max: 65536 } as const;
export const minMemoryFloor = 512;

const numberOr = (value: unknown, fallback: number) =>
  typeof value === "number" && Number.isFinite(value) ? value : fallback;

/** The memory pair shown: the instance's own values, else the launcher defaults. */
export function shownMemory(instance: Instance, settings: LauncherSettings | null): { max: number; min: number } {
  return {
    max: numberOr(instance.max_memory_mb, numberOr(settings?.default_max_memory_mb, 4096)),
    min: numberOr(instance.min_memory_mb, numberOr(settings?.default_min_memory_mb, 1024)),
  };
}

/** A new maximum (null: emptied); one below the minimum takes the minimum down with it. */
export function maxMemoryChange(entry: number | null, instance: Instance, settings: LauncherSettings | null): InstancePatch {
  const shown = shownMemory(instance, settings);
  const max = entry ?? numberOr(settings?.default_max_memory_mb, 4096);
  return max < shown.min ? { max_memory_mb: max, min_memory_mb: max } : { max_memory_mb: max };
}

/** A new minimum (null: emptied), never above the current maximum. */
export function minMemoryChange(entry: number | null, instance: Instance, settings: LauncherSettings | null): InstancePatch {
  const shown = shownMemory(instance, settings);
  const min = entry ?? numberOr(settings?.default_min_memory_mb, 1024);
  return { min_memory_mb: Math.min(min, shown.max) };
}

export type JavaChoice = "default" | "auto" | "system" | "custom";

export function javaValue(instance: Instance): JavaChoice {
  const path = instance.java_path;
  if (typeof path === "string" && path !== "") return "custom";
  const policy = instance.java_policy;
  return policy === "auto" || policy === "system" || policy === "custom" ? policy : "default";
}

export function javaChange(choice: JavaChoice): InstancePatch {
  if (choice === "default") return { java_policy: null, java_path: null };
  // The path itself is chosen in the full settings; a custom choice keeps the one set there.
  if (choice === "custom") return { java_policy: "custom" };
  return { java_policy: choice, java_path: null };
}

export const defaultWidth = 1280;
export const defaultHeight = 720;

function resolutionOf(instance: Instance): [number, number] | null {
  const value = instance.resolution;
  return Array.isArray(value) && value.length === 2 && value.every((n) => typeof n === "number")
    ? (value as [number, number])
    : null;
}

export function shownResolution(instance: Instance): { width: number | null; height: number | null } {
  const pair = resolutionOf(instance);
  return { width: pair?.[0] ?? null, height: pair?.[1] ?? null };
}

/** One of the two size fields changed; emptying either clears the whole resolution. */
export function resolutionChange(field: "width" | "height", entry: number | null, instance: Instance): InstancePatch {
  if (entry === null) return { resolution: null };
  const pair = resolutionOf(instance);
  return field === "width"
    ? { resolution: [entry, pair?.[1] ?? defaultHeight] }
    : { resolution: [pair?.[0] ?? defaultWidth, entry] };
}

export const argumentsText = (args: unknown) => (Array.isArray(args) ? args.join(" ") : "");

export const splitArguments = (text: string) => text.split(/\s+/).filter((word) => word !== "");

export const tagsText = (tags: unknown) => (Array.isArray(tags) ? tags.join(", ") : "");

/** Comma-separated tags: trimmed, lower-cased, each once. */
export const splitTags = (text: string) => [
  ...new Set(
    text
      .split(",")
      .map((tag) => tag.trim().toLowerCase())
      .filter((word) => word !== ""),
  ),
];

/** A command or note: trimmed, null when nothing is left. */
export const trimmedOrNull = (text: string) => (text.trim() === "" ? null : text.trim());

/** The pin list with the id added at the end, or taken out when present. */
export function togglePin(pinned: unknown, id: string): string[] {
  const list = Array.isArray(pinned) ? pinned.filter((entry): entry is string => typeof entry === "string") : [];
  return list.includes(id) ? list.filter((entry) => entry !== id) : [...list, id];
}
