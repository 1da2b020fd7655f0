// The export's view of the content rows: one item per row, and the columns it can write.
import type { InstalledContent, ProjectDetail } from "../../../api/commands.generated";
import { buildSettings } from "../../../build_settings";

/** The fields of a content list row that the export reads (the rows of `list_mods`). */
export type ContentExportRow = Pick<
  InstalledContent,
  "name" | "title" | "version" | "filename" | "project_id" | "icon_url" | "source" | "category"
>;

export interface ExportItem {
  name: string;
  version: string;
  filename: string;
  author: string;
  url: string;
  icon: string | null;
  body: string;
  source: string;
  category: string;
}

export type ColumnId = "version" | "filename" | "author" | "url";

/** Every column in the order the documents write them; the name always comes first. */
export const exportColumns: readonly { id: ColumnId; heading: string }[] = [
  { id: "version", heading: "Version" },
  { id: "filename", heading: "Filename" },
  { id: "author", heading: "Author" },
  { id: "url", heading: "URL" },
];

export type ColumnSwitches = Record<ColumnId, boolean>;

export const allColumnsOn: ColumnSwitches = { version: true, filename: true, author: true, url: true };

/** The columns that are on, in column order. */
export function shownColumns(switches: ColumnSwitches): ColumnId[] {
  return exportColumns.filter((column) => switches[column.id]).map((column) => column.id);
}

export function headingOf(column: ColumnId): string {
  return exportColumns.find((entry) => entry.id === column)!.heading;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");

/** The project's own page on its platform, or empty for a local file. */
export function projectPage(row: ContentExportRow): string {
  const id = text(row.project_id);
  if (!id) return "";
  // The numeric project page, not the slug address the browser uses: rows carry no slug.
  if (row.source === "curseforge") return `${buildSettings.curseforgeSite}/projects/${id}`;
  if (row.source === "modrinth") return `${buildSettings.modrinthSite}/project/${id}`;
  return "";
}

export function exportItemOf(row: ContentExportRow): ExportItem {
  return {
    name: text(row.title) || text(row.name),
    version: text(row.version),
    filename: text(row.filename),
    author: "",
    url: projectPage(row),
    icon: text(row.icon_url) || null,
    body: "",
    source: row.source,
    category: row.category,
  };
}

/** Whether the row's project can be looked up on its platform. */
export function hasProjectDetail(row: ContentExportRow): boolean {
  return row.source !== "local" && text(row.project_id) !== "";
}

/** The fields of a `content_detail` answer an item takes, each checked as it is read. */
type DetailFields = { [K in keyof Pick<ProjectDetail, "author" | "url" | "body" | "icon_url">]?: unknown };

/** The item dressed with a `content_detail` answer; the body and icon only go on cards. */
export function withDetail(item: ExportItem, detail: DetailFields | null, cards: boolean): ExportItem {
  const next = { ...item, author: text(detail?.author) };
  if (text(detail?.url)) next.url = text(detail?.url);
  if (cards) {
    next.body = text(detail?.body);
    if (text(detail?.icon_url)) next.icon = text(detail?.icon_url);
  }
  return next;
}
