// The records of a pack's contents and the rules on them: the file tree's selection, sizes, and
// the stable ids of flavor groups and choices.
import type {
  ExportContentItem,
  ExportTree,
  FileTreeNode,
  FlavorChoiceSpec,
  FlavorGroupSpec,
  OptionalSpec,
} from "../../api/commands.generated";
import { withUnit } from "../../i18n";
import { formatNumber } from "../../i18n/formats";

/** The export tree and its file nodes (a node's `size` in bytes). */
export type { ExportTree, FileTreeNode };

/** A mod of the export tree; `source` is "modrinth", "curseforge" or "local". */
export type ExportModEntry = ExportContentItem;

/** An optional mod's entry of a saved selection, and its flavor groups (`side` is "both" or
 *  "client"). */
export type { FlavorChoiceSpec, FlavorGroupSpec, OptionalSpec };

/** Mod path to its optional entry. */
export type OptionalMap = Readonly<Record<string, OptionalSpec>>;
/** Mod path to the choice ids it belongs to; a mod without any choice has no entry. */
export type FlavorAssignments = Readonly<Record<string, readonly string[]>>;

export type TriState = "none" | "some" | "all";

/** Every file path under a node (the node itself when it is a file), depth first. */
export function collectFilePaths(node: FileTreeNode): string[] {
  if (!node.is_dir) return [node.rel_path];
  return (node.children ?? []).flatMap(collectFilePaths);
}

/** The files marked `default_selected`; a folder is never selected itself. */
export function collectDefaultSelected(nodes: readonly FileTreeNode[]): string[] {
  return nodes.flatMap((node) =>
    node.is_dir ? collectDefaultSelected(node.children ?? []) : node.default_selected ? [node.rel_path] : [],
  );
}

export function selectionState(node: FileTreeNode, selected: ReadonlySet<string>): TriState {
  const files = collectFilePaths(node);
  const chosen = files.filter((path) => selected.has(path)).length;
  if (chosen === 0) return "none";
  return chosen === files.length ? "all" : "some";
}

/** A folder's box press: every file below it, or none when all were selected. */
export function toggleFolder(selected: ReadonlySet<string>, node: FileTreeNode): Set<string> {
  const next = new Set(selected);
  const all = selectionState(node, selected) === "all";
  for (const path of collectFilePaths(node)) {
    if (all) next.delete(path);
    else next.add(path);
  }
  return next;
}

export function toggled(selected: ReadonlySet<string>, item: string): Set<string> {
  const next = new Set(selected);
  if (!next.delete(item)) next.add(item);
  return next;
}

/** Whether a node stays visible under a lower-case search text. */
export function nodeMatches(node: FileTreeNode, query: string): boolean {
  if (query === "" || node.rel_path.toLowerCase().includes(query)) return true;
  return node.is_dir && (node.children ?? []).some((child) => nodeMatches(child, query));
}

/** Whole bytes, whole kilobytes, or megabytes with one decimal, in the page's language. */
export function formatSize(bytes: number, locale = "en"): string {
  if (bytes < 1024) return withUnit(formatNumber(bytes, locale, { useGrouping: false }), "bytes", locale);
  if (bytes < 1024 * 1024) return withUnit(formatNumber(Math.round(bytes / 1024), locale, { useGrouping: false }), "kilobytes", locale);
  const megabytes = Number((bytes / (1024 * 1024)).toFixed(1));
  return withUnit(formatNumber(megabytes, locale, { minimumFractionDigits: 1, maximumFractionDigits: 1, useGrouping: false }), "megabytes", locale);
}

export function slugId(text: string, fallback: string): string {
  const slug = text
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "_")
    .replace(/^_+|_+$/g, "");
  return slug === "" ? fallback : slug;
}

export function uniqueId(base: string, taken: ReadonlySet<string>): string {
  if (!taken.has(base)) return base;
  let n = 2;
  while (taken.has(`${base}_${n}`)) n++;
  return `${base}_${n}`;
}

export interface FlatChoice {
  groupId: string;
  groupName: string;
  choice: FlavorChoiceSpec;
}

export function flattenChoices(groups: readonly FlavorGroupSpec[]): FlatChoice[] {
  return groups.flatMap((group) =>
    group.choices.map((choice) => ({ groupId: group.id, groupName: group.name || group.id, choice })),
  );
}

/** Choices under their group names, in the order of the groups. */
export function choicesByGroup(choices: readonly FlatChoice[]): { groupId: string; groupName: string; entries: FlatChoice[] }[] {
  const groups: { groupId: string; groupName: string; entries: FlatChoice[] }[] = [];
  for (const entry of choices) {
    const last = groups[groups.length - 1];
    if (last?.groupId === entry.groupId) last.entries.push(entry);
    else groups.push({ groupId: entry.groupId, groupName: entry.groupName, entries: [entry] });
  }
  return groups;
}

/**
 * Gives every group and choice an id made from its name (positional when the name has none),
 * unique among groups and among all choices, and rewrites the selected mods' assignments to them.
 */
export function normaliseFlavors(
  groups: readonly FlavorGroupSpec[],
  assignments: FlavorAssignments,
  selectedMods: ReadonlySet<string>,
): { groups: FlavorGroupSpec[]; assignments: Record<string, string[]> } {
  const groupIds = new Set<string>();
  const choiceIds = new Set<string>();
  const renamed = new Map<string, string>();
  const next = groups.map((group, groupIndex) => {
    const id = uniqueId(slugId(group.name, `group_${groupIndex + 1}`), groupIds);
    groupIds.add(id);
    const choices = group.choices.map((choice, choiceIndex) => {
      const choiceId = uniqueId(slugId(choice.name, `${id}_${choiceIndex + 1}`), choiceIds);
      choiceIds.add(choiceId);
      if (!renamed.has(choice.id)) renamed.set(choice.id, choiceId);
      return { ...choice, id: choiceId };
    });
    return { ...group, id, choices };
  });
  const rewritten: Record<string, string[]> = {};
  for (const [path, ids] of Object.entries(assignments)) {
    if (!selectedMods.has(path)) continue;
    const kept = [...new Set(ids.flatMap((old) => (renamed.has(old) ? [renamed.get(old)!] : [])))];
    if (kept.length > 0) rewritten[path] = kept;
  }
  return { groups: next, assignments: rewritten };
}
