// The installed schematics of an instance as `list_schematics` lists them, and the flags read
// from each row. Rows come from files on disk and from the metadata of downloads, so any
// optional field may be missing or null.
import type { SchematicEntry } from "../../api/commands.generated";
import type { SchematicsStatus } from "../../api/types";

/**
 * One schematic file of the instance; `path` is its key. `source` is the provider it came from
 * (absent, null or `local` for a file the launcher did not download); `original_format` the
 * format it was downloaded in before the launcher converted it.
 */
export type InstalledSchematic = SchematicEntry;

const text = (value: unknown): string | null => (typeof value === "string" ? value : null);

/** The rows of an answer; anything without a path is dropped, a missing title takes the file's stem. */
export function readSchematicList(answer: unknown): InstalledSchematic[] {
  if (!Array.isArray(answer)) return [];
  const rows: InstalledSchematic[] = [];
  for (const entry of answer) {
    if (entry === null || typeof entry !== "object") continue;
    const record = entry as Record<string, unknown>;
    const path = text(record.path);
    if (!path) continue;
    const filename = text(record.filename) ?? path.split(/[\\/]/).pop() ?? path;
    const format = (text(record.format) ?? filename.split(".").pop() ?? "").toLowerCase();
    rows.push({
      path,
      filename,
      title: text(record.title) || filename.replace(/\.[^.]*$/, ""),
      description: text(record.description),
      image_url: text(record.image_url),
      author: text(record.author),
      source: text(record.source),
      project_id: text(record.project_id),
      web_url: text(record.web_url),
      format,
      original_format: text(record.original_format),
    });
  }
  return rows;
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
