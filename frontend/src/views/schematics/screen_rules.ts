// The schematics screen's list rules apart from drawing: the source tabs with their counts and
// the rows a tab and a search text leave.
import type { TFunction } from "../../i18n";
import { knownProviderLabel } from "./providers";
import { sourceOf, type InstalledSchematic } from "./schematic_rules";

export interface SourceTab {
  id: string;
  label: string;
  count: number;
}

/** "All", then each source in the order of its first row; anything but a provider is "Local". */
export function sourceTabs(rows: readonly InstalledSchematic[], t: TFunction): SourceTab[] {
  const counts = new Map<string, number>();
  for (const row of rows) {
    const source = sourceOf(row);
    counts.set(source, (counts.get(source) ?? 0) + 1);
  }
  const tabs: SourceTab[] = [{ id: "all", label: t("mods.all"), count: rows.length }];
  for (const [id, count] of counts) tabs.push({ id, label: knownProviderLabel(id) ?? t("schematics.local"), count });
  return tabs;
}

/** The rows of one source (or `all`) whose title, file name or author holds the search text; order kept. */
export function filterSchematics(rows: readonly InstalledSchematic[], source: string, search: string): InstalledSchematic[] {
  const needle = search.trim().toLowerCase();
  return rows.filter((row) => {
    if (source !== "all" && sourceOf(row) !== source) return false;
    if (needle === "") return true;
    return [row.title, row.filename, row.author].some((field) => typeof field === "string" && field.toLowerCase().includes(needle));
  });
}
