// The Markdown document: a table, or cards with icons and descriptions.
import { columnValue, itemCount, type DocumentInput } from "./document_input";
import { escapeHtml } from "./escape";
import { headingOf, type ColumnId, type ExportItem } from "./export_items";

const pipes = (value: string) => value.replaceAll("|", "\\|");

// A line break would end the table row in the middle of a cell, so it becomes a space.
const tableRow = (cells: string[]) => `| ${cells.map((cell) => cell.replace(/\r\n|\r|\n/g, " ")).join(" | ")} |`;

function tableCell(item: ExportItem, column: ColumnId): string {
  if (column === "url") return item.url ? `[link](${item.url})` : "";
  if (column === "filename") return `\`${item.filename}\``;
  return pipes(columnValue(item, column));
}

function cardLines(item: ExportItem, on: Set<ColumnId>, cleanBody: (body: string) => string): string[] {
  const name = escapeHtml(item.name);
  const heading = item.icon
    ? `<h3><img src="${escapeHtml(item.icon)}" width="20" height="20" alt="" /> ${name}</h3>`
    : `<h3>${name}</h3>`;
  const lines = ["---", "", heading];
  const facts: string[] = [];
  if (on.has("version") && item.version) facts.push(`<strong>Version:</strong> ${escapeHtml(item.version)}`);
  if (on.has("author") && item.author) facts.push(`<strong>Author:</strong> ${escapeHtml(item.author)}`);
  if (on.has("filename")) facts.push(`<strong>File:</strong> <code>${escapeHtml(item.filename)}</code>`);
  if (on.has("url") && item.url) {
    facts.push(`<a href="${escapeHtml(item.url)}" target="_blank" rel="noopener noreferrer">Project page</a>`);
  }
  if (facts.length > 0) lines.push("", `<p>${facts.join(" &middot; ")}</p>`);
  if (item.body.trim()) {
    lines.push("", "<details><summary>About</summary>", `<div>${cleanBody(item.body)}</div>`, "</details>");
  }
  lines.push("");
  return lines;
}

export function markdownDocument(input: DocumentInput): string {
  const { packName, items, columns } = input;
  const lines = [`# ${packName}`, "", itemCount(input), ""];
  if (input.cards) {
    const on = new Set(columns);
    const cleanBody = input.cleanBody ?? (() => "");
    for (const item of items) lines.push(...cardLines(item, on, cleanBody));
  } else {
    const headings = ["Name", ...columns.map(headingOf)];
    lines.push(tableRow(headings), tableRow(headings.map(() => "---")));
    for (const item of items) lines.push(tableRow([pipes(item.name), ...columns.map((column) => tableCell(item, column))]));
  }
  return `${lines.join("\n")}\n`;
}
