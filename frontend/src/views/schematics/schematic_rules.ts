// The installed schematics of an instance as `list_schematics` lists them, and the flags read
// from each row. Rows come from files on disk and from the metadata of downloads, so any
// optional field may be null.
import type { SchematicEntry } from "../../api/commands.generated";
import type { SchematicsStatus } from "../../api/types";

/**
 * One schematic file of the instance; `path` is its key. `source` is the provider it came from
 * (absent, null or `local` for a file the launcher did not download); `original_format` the
 * format it was downloaded in before the launcher converted it.
 */
export type InstalledSchematic = SchematicEntry;

/** The rows of an answer; one without a path is dropped, an empty title takes the file's stem, and
 *  the format is in lower case. */
export function readSchematicList(answer: readonly SchematicEntry[]): InstalledSchematic[] {
  return answer
    .filter((entry) => entry.path !== "")
    .map((entry) => ({ ...entry, title: entry.title || entry.filename.replace(/\.[^.]*$/, ""), format: entry.format.toLowerCase() }));
}

/** The source a row is filed under: a missing one counts as `local`. */
export const sourceOf = (row: Pick<InstalledSchematic, "source">): string => (row.source ? row.source : "local");

/** Both the provider and the id there are known: the row leads to the provider's page. */
export const isFromProvider = (row: Pick<InstalledSchematic, "source" | "project_id">): boolean =>
  Boolean(row.source) && Boolean(row.project_id);

export function isConverted(row: Pick<InstalledSchematic, "format" | "original_format">): boolean {
  return Boolean(row.original_format) && row.original_format!.toLowerCase() !== row.format.toLowerCase();
}

/** The `schematics_status` answer: whether the instance offers schematics, and its providers. */
export type SchematicSupport = SchematicsStatus;
