// What every document format is built from.
import type { ColumnId, ExportItem } from "./export_items";
import type { PageTheme } from "./page_theme";

export interface DocumentInput {
  packName: string;
  items: readonly ExportItem[];
  /** The columns that are on, in column order. */
  columns: readonly ColumnId[];
  /** Lay the list out as cards (HTML and Markdown only). */
  cards: boolean;
  /** A project body as clean HTML; cards only. */
  cleanBody?: (body: string) => string;
  /** The HTML page's colours. */
  theme?: PageTheme;
}

export const columnValue = (item: ExportItem, column: ColumnId): string => item[column];

export const itemCount = (input: DocumentInput): string => `${input.items.length} installed item(s).`;
