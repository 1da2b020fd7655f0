// The formats without markup: plain text, CSV and JSON.
import { columnValue, type DocumentInput } from "./document_input";
import { headingOf } from "./export_items";

export function textDocument({ packName, items, columns }: DocumentInput): string {
  const on = new Set(columns);
  const lines = [`${packName} — ${items.length} item(s)`, ""];
  for (const item of items) {
    let line = `- ${item.name}`;
    if (on.has("version") && item.version) line += ` (${item.version})`;
    const extras: string[] = [];
    if (on.has("author") && item.author) extras.push(`by ${item.author}`);
    if (on.has("filename")) extras.push(item.filename);
    if (on.has("url") && item.url) extras.push(item.url);
    if (extras.length > 0) line += `  —  ${extras.join("  ·  ")}`;
    lines.push(line);
  }
  return lines.join("\n");
}

function csvCell(value: string): string {
  return /[",\n]/.test(value) ? `"${value.replaceAll('"', '""')}"` : value;
}

export function csvDocument({ items, columns }: DocumentInput): string {
  const lines = [["Name", ...columns.map(headingOf)]];
  for (const item of items) lines.push([item.name, ...columns.map((column) => columnValue(item, column))]);
  return lines.map((cells) => cells.map(csvCell).join(",")).join("\n");
}

export function jsonDocument({ packName, items, columns }: DocumentInput): string {
  const content = items.map((item) => {
    const entry: Record<string, string> = { name: item.name };
    for (const column of columns) entry[column] = columnValue(item, column);
    entry.source = item.source;
    entry.category = item.category;
    return entry;
  });
  return JSON.stringify({ pack: packName, content }, null, 2);
}
