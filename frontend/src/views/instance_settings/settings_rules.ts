// What the instance settings screen shows for a record and what its controls save, kept apart
// from the markup so that each rule can be checked alone.
import type { WorldEntry } from "../../api/commands.generated";
import type { ServerAddress } from "../../api/worlds";
import type { Instance, LauncherSettings, QuickPlay, SchematicsStatus } from "../../api/types";

export type LoaderVersion = { channel: "stable" } | { channel: "unstable" } | { channel: "exact"; value: string };

export const trimmedOrNull = (text: string): string | null => (text.trim() === "" ? null : text.trim());

/** The Java list's value: "default", "auto", "system" or "custom". */
export function javaChoice(instance: Pick<Instance, "java_policy" | "java_path">): string {
  const policy = instance.java_policy;
  if (policy === null || policy === undefined) return "default";
  if (instance.java_path !== null && instance.java_path !== undefined) return "custom";
  return String(policy);
}

/** The Java fields a list choice saves; "custom" keeps the path already set. */
export function javaFieldsOf(choice: string, path: string | null | undefined): Pick<Instance, "java_policy" | "java_path"> {
  if (choice === "default") return { java_policy: null, java_path: null };
  if (choice === "custom") return { java_policy: "custom", java_path: path ?? null };
  return { java_policy: choice, java_path: null };
}

/** The loader version as the field shows it; a missing or unknown channel reads as stable. */
export function loaderVersionText(version: { channel?: unknown; value?: unknown } | null | undefined): string {
  if (version?.channel === "exact") return String(version.value ?? "");
  return version?.channel === "unstable" ? "unstable" : "stable";
}

export function loaderVersionFromText(text: string): LoaderVersion {
  if (text === "stable" || text === "unstable") return { channel: text };
  return { channel: "exact", value: text };
}

const balanced = [
  "-XX:+UseG1GC",
  "-XX:+ParallelRefProcEnabled",
  "-XX:MaxGCPauseMillis=200",
  "-XX:+UnlockExperimentalVMOptions",
  "-XX:+DisableExplicitGC",
];

export const jvmPresets = [
  { id: "none", labelKey: "instanceSettings.jvm.presetNone", args: [] as string[] },
  { id: "balanced", labelKey: "instanceSettings.jvm.presetBalanced", args: balanced },
  {
    id: "aikars",
    labelKey: "instanceSettings.jvm.presetAikars",
    args: [
      ...balanced,
      "-XX:+AlwaysPreTouch",
      "-XX:G1NewSizePercent=30",
      "-XX:G1MaxNewSizePercent=40",
      "-XX:G1HeapRegionSize=8M",
      "-XX:G1ReservePercent=20",
      "-XX:G1HeapWastePercent=5",
      "-XX:G1MixedGCCountTarget=4",
      "-XX:InitiatingHeapOccupancyPercent=15",
      "-XX:G1MixedGCLiveThresholdPercent=90",
      "-XX:G1RSetUpdatingPauseTimePercent=5",
      "-XX:SurvivorRatio=32",
      "-XX:+PerfDisableSharedMem",
      "-XX:MaxTenuringThreshold=1",
    ],
  },
] as const;

const orderFree = (args: readonly string[]) => [...args].sort().join(" ");

/** The preset whose arguments these are in any order, else "custom". */
export function shownJvmPreset(args: readonly string[]): string {
  const text = orderFree(args);
  return jvmPresets.find((preset) => orderFree(preset.args) === text)?.id ?? "custom";
}

export const jvmArgsFromText = (text: string): string[] => text.split(/\s+/).filter((word) => word !== "");

export type Resolution = [number, number] | null;

export const defaultWidth = 1280;
export const defaultHeight = 720;

export function resolutionWithWidth(current: Resolution, width: number | null): Resolution {
  return width === null ? null : [width, current?.[1] ?? defaultHeight];
}

export function resolutionWithHeight(current: Resolution, height: number | null): Resolution {
  return height === null ? null : [current?.[0] ?? defaultWidth, height];
}

/** The list with a typed tag added (lower case, once), or null when nothing is to be saved. */
export function tagsWith(tags: readonly string[], typed: string): string[] | null {
  const tag = typed.trim().toLowerCase();
  if (tag === "" || tags.includes(tag)) return null;
  return [...tags, tag];
}

/** The name to save after a rename, or null when the field only goes back to the name. */
export function renamed(typed: string, name: string): string | null {
  const next = typed.trim();
  return next === "" || next === name ? null : next;
}

export const autoJoinValue = (target: QuickPlay | null | undefined): string =>
  !target ? "" : target.kind === "world" ? `world:${target.folder}` : `server:${target.ip}`;

export function autoJoinFromValue(value: string): QuickPlay | null {
  const colon = value.indexOf(":");
  if (colon < 0) return null;
  const kind = value.slice(0, colon);
  const rest = value.slice(colon + 1);
  if (kind === "world") return { kind: "world", folder: rest };
  if (kind === "server") return { kind: "server", ip: rest };
  return null;
}

/** What the auto-join choice reads of a `list_worlds` row. */
export type WorldChoice = Pick<WorldEntry, "folder" | "name">;

/** What the auto-join choice reads of a `list_servers` row. */
export type { ServerAddress };

/** Whether the target is gone; only known once both lists have come (null for either: not yet). */
export function autoJoinMissing(
  target: QuickPlay | null | undefined,
  worlds: readonly WorldChoice[] | null,
  servers: readonly ServerAddress[] | null,
): boolean {
  if (!target || worlds === null || servers === null) return false;
  return target.kind === "world"
    ? !worlds.some((world) => world.folder === target.folder)
    : !servers.some((server) => server.ip === target.ip);
}

export type IntegrationMode = "auto" | "on" | "off";

export function integrationMode(integrations: Readonly<Record<string, boolean>> | null | undefined, id: string): IntegrationMode {
  const map = integrations ?? {};
  if (!(id in map)) return "auto";
  return map[id] === true ? "on" : "off";
}

export function integrationsWith(integrations: Readonly<Record<string, boolean>> | null | undefined, id: string, mode: IntegrationMode): Record<string, boolean> {
  const next = { ...integrations };
  if (mode === "auto") delete next[id];
  else next[id] = mode === "on";
  return next;
}

export const integrationIds = ["createmod_schematics", "abfielder_schematics", "minecraft_schematics"] as const;

export type SchematicDetection = Partial<Pick<SchematicsStatus, "create_detected" | "litematica_detected" | "worldedit_detected">>;

export function integrationDetected(id: string, status: SchematicDetection | null): boolean {
  if (!status) return false;
  if (id === "createmod_schematics") return status.create_detected === true;
  return status.litematica_detected === true || status.worldedit_detected === true;
}

export type SectionId =
  | "details"
  | "sharing"
  | "export"
  | "version"
  | "account"
  | "globalFiles"
  | "autoJoin"
  | "memory"
  | "quick"
  | "java"
  | "jvm"
  | "window"
  | "commands"
  | "branding"
  | "modpack"
  | "feeds"
  | "integrations"
  | "danger";

/** The sections shown, in order. */
export function shownSections(instance: Instance, settings: LauncherSettings | null): SectionId[] {
  const featured = instance.featured === true;
  const packKind = instance.pack?.kind ?? "none";
  const shown: (SectionId | false)[] = [
    "details",
    !featured && "sharing",
    "export",
    (packKind === "none" || instance.modpack_locked !== true) && "version",
    "account",
    settings?.global_files_enabled === true && "globalFiles",
    "autoJoin",
    "memory",
    "quick",
    "java",
    "jvm",
    "window",
    "commands",
    !featured && "branding",
    packKind !== "none" && "modpack",
    (featured || packKind === "packwiz") && "feeds",
    "integrations",
    !featured && "danger",
  ];
  return shown.filter((id): id is SectionId => id !== false);
}
