// The global files screen's rules: the back end's records, the selected set of shared paths with
// its covered and partial folders, and the ids of new profiles.
import type { FileTreeNode, GlobalFileProfile, GlobalFilesSyncResult } from "../../api/commands.generated";
import type { TFunction } from "../../i18n";

/** A profile as read, its paths relative, inside the game folder. */
export type { GlobalFileProfile };

/** A node of the instance's file tree as the screen shows it: `rel_path` has "/" separators;
 *  sizes and default selections are not read. */
export type GlobalFilesNode = Pick<FileTreeNode, "rel_path" | "name" | "is_dir"> & { children: GlobalFilesNode[] };

export const defaultProfileId = "default";

/** What a save, delete, assignment or repair tells: how many local items it replaced and backed up. */
export function resultText(t: TFunction, { backups }: GlobalFilesSyncResult): string {
  const count = backups.length;
  return count > 0 ? t("globalFiles.savedWithBackups", { count }) : t("globalFiles.saved");
}

/** Whether one of the path's ancestors (a/b for a/b/c) is selected. */
export function coveredByAncestor(path: string, selected: ReadonlySet<string>): boolean {
  for (let cut = path.lastIndexOf("/"); cut > 0; cut = path.lastIndexOf("/", cut - 1)) {
    if (selected.has(path.slice(0, cut))) return true;
  }
  return false;
}

/** The path or one of its ancestors is selected. */
export function isCovered(path: string, selected: ReadonlySet<string>): boolean {
  return selected.has(path) || coveredByAncestor(path, selected);
}

/** A folder that is not covered but has something selected below it. */
export function isPartial(path: string, selected: ReadonlySet<string>): boolean {
  if (isCovered(path, selected)) return false;
  const prefix = `${path}/`;
  for (const entry of selected) if (entry.startsWith(prefix)) return true;
  return false;
}

/**
 * A click on a path's box. A path covered by a selected ancestor stays as it is; a selected path
 * leaves the set; any other path replaces everything selected below it, so that the set never
 * holds a path together with one of its ancestors.
 */
export function togglePath(selected: readonly string[], path: string): string[] {
  if (selected.includes(path)) return selected.filter((entry) => entry !== path);
  const set = new Set(selected);
  if (coveredByAncestor(path, set)) return [...selected];
  const prefix = `${path}/`;
  return [...selected.filter((entry) => !entry.startsWith(prefix)), path];
}

/** The id of a new profile: its name as a lower-case slug, unique among the existing ids. */
export function newProfileId(name: string, existing: readonly string[]): string {
  const slug =
    name
      .trim()
      .toLowerCase()
      .replace(/[^a-z0-9]+/g, "-")
      .replace(/^-+|-+$/g, "") || "profile";
  const taken = new Set(existing);
  if (!taken.has(slug)) return slug;
  let counter = 2;
  while (taken.has(`${slug}-${counter}`)) counter += 1;
  return `${slug}-${counter}`;
}

/** A row is shown when its path, or a descendant's, holds the lower-case search text. */
export function rowMatches(node: GlobalFilesNode, query: string): boolean {
  if (query === "" || node.rel_path.toLowerCase().includes(query)) return true;
  return node.is_dir && node.children.some((child) => rowMatches(child, query));
}
