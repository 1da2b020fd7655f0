// The content screen's rules: names, filters, what a row allows, and what the add-content
// browser is handed.
import type { BrowseHit } from "../../components/browse";
import type { CategoryTab, ContentFilterState, InstalledContent, ProjectType } from "./content_types";

export type { ProjectType } from "./content_types";

export function displayName(row: Pick<InstalledContent, "title" | "name">): string {
  return row.title || row.name;
}

/** The text that names a project across the front end: source, ":" and project id. */
export function projectKey(row: Pick<InstalledContent, "source" | "project_id">): string {
  return `${row.source}:${row.project_id ?? ""}`;
}

export const hasProject = (row: InstalledContent): row is InstalledContent & { project_id: string } =>
  typeof row.project_id === "string" && row.project_id !== "";

/** The project type of a category or tab; everything but resource and shader packs is a mod. */
export function projectTypeOf(category: CategoryTab | string): ProjectType {
  if (category === "resourcepacks") return "resourcepack";
  if (category === "shaderpacks") return "shader";
  return "mod";
}

/** The shown rows: the filters in order, then by display name in lower case. */
export function filterContent(rows: readonly InstalledContent[], filters: ContentFilterState): InstalledContent[] {
  const needle = filters.search.trim().toLowerCase();
  const kept = rows.filter(
    (row) =>
      (filters.tab === "all" || row.category === filters.tab) &&
      (filters.source === "all" || row.source === filters.source) &&
      (filters.status === "all" || row.enabled === (filters.status === "enabled")) &&
      (filters.origin === "all" || row.managed === (filters.origin === "modpack")) &&
      (needle === "" ||
        displayName(row).toLowerCase().includes(needle) ||
        row.filename.toLowerCase().includes(needle)),
  );
  const named = kept.map((row) => ({ row, key: displayName(row).toLowerCase() }));
  named.sort((a, b) => a.key.localeCompare(b.key));
  return named.map((entry) => entry.row);
}

export interface PackLock {
  locked: boolean;
  /** The user hosts the pack: its managed rows stay fixed even while unlocked. */
  shared: boolean;
}

/** Whether the user may switch the row and pick another version of it. */
export function isChangeable(row: Pick<InstalledContent, "managed">, pack: PackLock): boolean {
  return !row.managed || (!pack.locked && !pack.shared);
}

/** The tooltip key of the "Modpack" tag. */
export function managedHintKey(pack: PackLock): string {
  return !pack.locked && !pack.shared ? "mods.managedUnlocked" : "mods.managedLocked";
}

/** Rows the update dialog offers: added by the user and known on a platform. */
export function updatableRows(rows: readonly InstalledContent[]): InstalledContent[] {
  return rows.filter((row) => !row.managed && hasProject(row));
}

/** The search hit the add-content browser opens on for a row; a local file is looked up on Modrinth. */
export function hitFromRow(row: InstalledContent): BrowseHit {
  return {
    project_id: row.project_id ?? "",
    slug: row.project_id ?? "",
    title: displayName(row),
    description: row.description ?? "",
    icon_url: row.icon_url ?? null,
    downloads: 0,
    author: "",
    project_type: projectTypeOf(row.category),
    versions: [],
    source: row.source === "curseforge" ? "curseforge" : "modrinth",
  };
}

/** What the add-content browser knows of the instance's content, by project key. */
export interface InstalledMaps {
  /** Every row with a project: its installed version. */
  installed: Readonly<Record<string, string | null>>;
  /** Rows the user may uninstall (not the modpack's): their paths. */
  installedPaths: Readonly<Record<string, string>>;
  /** While the pack is locked, the projects it owns. */
  lockedIds: readonly string[];
}

export function installedMaps(rows: readonly InstalledContent[], locked: boolean): InstalledMaps {
  const installed: Record<string, string | null> = {};
  const installedPaths: Record<string, string> = {};
  const lockedIds: string[] = [];
  for (const row of rows) {
    if (!hasProject(row)) continue;
    const key = projectKey(row);
    installed[key] = row.version_id ?? null;
    if (!row.managed) installedPaths[key] = row.path;
    else if (locked) lockedIds.push(key);
  }
  return { installed, installedPaths, lockedIds };
}

/** The rows of each tab, for the counts beside the tab names. */
export function tabCounts(rows: readonly InstalledContent[]): Record<CategoryTab, number> {
  const counts: Record<CategoryTab, number> = { all: rows.length, mods: 0, resourcepacks: 0, shaderpacks: 0 };
  const counted = (category: string): category is CategoryTab => category in counts;
  for (const row of rows) if (counted(row.category)) counts[row.category] += 1;
  return counts;
}
