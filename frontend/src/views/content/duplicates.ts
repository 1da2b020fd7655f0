// Possible duplicates: enabled files of one category whose names, without version parts, agree
// while their display names differ. The dismissed warning is remembered per instance.
import { readStored, writeStored } from "../../storage";
import { displayName } from "./content_rules";
import type { InstalledContent } from "./content_types";

const archiveEnd = /\.(jar|zip)(\.disabled)?$/i;
const versionEnd = /[-_ ]?v?\d[\d.+]*$/i;
const gameVersionEnd = /[-_ ]?(mc)?1\.\d+(\.\d+)?$/i;

/** The file name without its archive ending, trailing version and trailing game version. */
export function fileStem(filename: string): string {
  return filename.replace(archiveEnd, "").replace(versionEnd, "").replace(gameVersionEnd, "").trim().toLowerCase();
}

/** The groups of differing names that share a stem, in order of first appearance. */
export function duplicateGroups(rows: readonly InstalledContent[]): string[][] {
  const groups = new Map<string, string[]>();
  for (const row of rows) {
    if (!row.enabled) continue;
    const stem = fileStem(row.filename);
    if (stem === "") continue;
    const key = `${row.category}:${stem}`;
    const names = groups.get(key) ?? [];
    const name = displayName(row);
    if (!names.includes(name)) names.push(name);
    groups.set(key, names);
  }
  return [...groups.values()].filter((names) => names.length > 1);
}

/** One text per set of groups, so that a dismissal holds until the groups change. */
export function duplicateSignature(groups: readonly string[][]): string {
  return groups.map((names) => names.join("|")).join(";");
}

const dismissedKey = (instanceId: string) => `lx:dupDismissed:${instanceId}`;

/** The signature last dismissed for the instance; nothing when storage refuses to answer. */
export function readDismissed(instanceId: string): string | null {
  return readStored(dismissedKey(instanceId));
}

export function writeDismissed(instanceId: string, signature: string): void {
  writeStored(dismissedKey(instanceId), signature);
}
