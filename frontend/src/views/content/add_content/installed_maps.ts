// Reading what the content screen knows about the instance's content; each map is keyed by
// project key (the source, ":" and the project id).
import type { InstalledMaps } from "../content_rules";

export type { InstalledMaps, ProjectType } from "../content_rules";

export function isInstalled(maps: InstalledMaps, key: string): boolean {
  return Object.hasOwn(maps.installed, key);
}

export function installedVersionOf(maps: InstalledMaps, key: string): string | null {
  return isInstalled(maps, key) ? (maps.installed[key] ?? null) : null;
}

/** Present (possibly empty) only for projects the user may uninstall. */
export function installedPathOf(maps: InstalledMaps, key: string): string | undefined {
  return Object.hasOwn(maps.installedPaths, key) ? maps.installedPaths[key] : undefined;
}

export function isLocked(maps: InstalledMaps, key: string): boolean {
  return maps.lockedIds.includes(key);
}
