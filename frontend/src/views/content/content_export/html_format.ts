// The HTML document: one self-contained page with a table or with cards.
import { columnValue, itemCount, type DocumentInput } from "./document_input";
import { escapeHtml } from "./escape";
import { headingOf, type ColumnId, type ExportItem } from "./export_items";
import { fallbackPageTheme, type PageTheme } from "./page_theme";

export function pageStyle(theme: PageTheme): string {
  const { page, surface, raised, code, border, muted, foreground, accent, strongAccent } = theme;
  const readme = ".readme";
  const headings = [1, 2, 3, 4, 5, 6].map((level) => `${readme} h${level}`).join(",");
  return [
    "*{box-sizing:border-box;min-width:0}",
    `html{background:${page};color-scheme:${theme.light ? "light" : "dark"}}`,
    `body{font-family:-apple-system,BlinkMacSystemFont,"Segoe UI",Roboto,sans-serif;background:${page};color:${foreground};margin:0;padding:clamp(16px,4vw,40px);overflow-x:hidden}`,
    ".page{width:min(100%,1120px);margin:0 auto}",
    "h1{font-size:26px;margin:0 0 4px}",
    `.sub{color:${muted};margin:0 0 28px}`,
    `a{color:${accent};text-decoration:none;overflow-wrap:anywhere;word-break:break-word}`,
    "a:hover{text-decoration:underline}",
    `code{font-family:ui-monospace,SFMono-Regular,Consolas,monospace;background:${code};padding:1px 5px;border:1px solid ${border};border-radius:4px;font-size:12px}`,
    "table{border-collapse:collapse;width:100%;font-size:14px;display:block;overflow-x:auto}",
    `th,td{text-align:left;padding:9px 12px;border-bottom:1px solid ${border}}`,
    `th{color:${muted};font-weight:600}`,
    `td.name{font-weight:600;color:${foreground}}`,
    ".cards{display:grid;gap:14px}",
    `.card{width:100%;background:${surface};border:1px solid ${border};border-radius:12px;padding:16px;overflow:hidden}`,
    ".card .head{display:flex;gap:14px;align-items:flex-start}",
    ".card .head-copy{flex:1}",
    `.icon{flex:none;display:block;width:54px;height:54px;border-radius:10px;object-fit:cover;background:${raised}}`,
    `.card h2{font-size:17px;margin:0 0 6px;color:${foreground}}`,
    `.meta{display:flex;flex-wrap:wrap;gap:8px;color:${muted};font-size:12px}`,
    `.tag{background:color-mix(in srgb,${strongAccent} 16%,transparent);color:${accent};padding:1px 7px;border-radius:20px}`,
    ".link{display:inline-block;margin-top:8px;font-size:13px}",
    `${readme}{margin-top:12px;padding-top:12px;border-top:1px solid ${border};font-size:13px;color:${foreground};line-height:1.55}`,
    `${headings}{line-height:1.25;margin:1.25em 0 .5em}`,
    `${readme} p{margin:.7em 0}`,
    `${readme} ul,${readme} ol{padding-left:1.5em}`,
    `${readme} li{margin:.25em 0}`,
    `${readme} img,${readme} video{max-width:100%;height:auto}`,
    `${readme} pre{background:${code};border:1px solid ${border};border-radius:8px;padding:12px;overflow-x:auto}`,
    `${readme} pre code{padding:0;border:0;background:none}`,
    `${readme} blockquote{margin:.8em 0;padding:.2em 1em;border-left:3px solid ${strongAccent};color:${muted}}`,
    `${readme} hr{border:0;border-top:1px solid ${border}}`,
    `${readme} summary{color:${accent};cursor:pointer}`,
    "@media (max-width:560px){.card .head{gap:10px}.icon{width:42px;height:42px}.meta code{flex-basis:100%}}",
  ].join("");
}

function page(packName: string, content: string, theme: PageTheme): string {
  const title = escapeHtml(packName);
  return (
    "<!doctype html><html><head>" +
    '<meta charset="utf-8"><meta name="viewport" content="width=device-width,initial-scale=1">' +
    '<meta name="color-scheme" content="light dark">' +
    `<title>${title}</title><style>${pageStyle(theme)}</style></head>` +
    `<body><main class="page">${content}</main></body></html>`
  );
}

function tableCell(item: ExportItem, column: ColumnId): string {
  if (column === "url") return item.url ? `<td><a href="${escapeHtml(item.url)}">link</a></td>` : "<td></td>";
  if (column === "filename") return `<td><code>${escapeHtml(item.filename)}</code></td>`;
  return `<td>${escapeHtml(columnValue(item, column))}</td>`;
}

function table({ items, columns }: DocumentInput): string {
  const head = ["Name", ...columns.map(headingOf)].map((heading) => `<th>${escapeHtml(heading)}</th>`).join("");
  const rows = items.map(
    (item) => `<tr><td class="name">${escapeHtml(item.name)}</td>${columns.map((column) => tableCell(item, column)).join("")}</tr>`,
  );
  return `<table><thead><tr>${head}</tr></thead><tbody>${rows.join("\n")}</tbody></table>`;
}

function card(item: ExportItem, on: Set<ColumnId>, cleanBody: (body: string) => string): string {
  const icon = item.icon ? `<img class="icon" src="${escapeHtml(item.icon)}" alt="" />` : '<div class="icon placeholder"></div>';
  const meta: string[] = [];
  if (on.has("version") && item.version) meta.push(`<span class="tag">v${escapeHtml(item.version)}</span>`);
  if (on.has("author") && item.author) meta.push(`<span class="by">by ${escapeHtml(item.author)}</span>`);
  if (on.has("filename")) meta.push(`<code>${escapeHtml(item.filename)}</code>`);
  const link = on.has("url") && item.url ? `<a class="link" href="${escapeHtml(item.url)}">Project page →</a>` : "";
  const copy = `<div class="head-copy"><h2>${escapeHtml(item.name)}</h2><div class="meta">${meta.join(" ")}</div>${link}</div>`;
  const readme = item.body.trim() ? `<div class="readme">${cleanBody(item.body)}</div>` : "";
  return ['<article class="card">', `  <div class="head">${icon}${copy}</div>`, `  ${readme}`, "</article>"].join("\n");
}

export function htmlDocument(input: DocumentInput): string {
  const heading = `<h1>${escapeHtml(input.packName)}</h1><p class="sub">${itemCount(input)}</p>`;
  let body: string;
  if (input.cards) {
    const on = new Set(input.columns);
    const cleanBody = input.cleanBody ?? (() => "");
    body = `<div class="cards">${input.items.map((item) => card(item, on, cleanBody)).join("\n")}</div>`;
  } else {
    body = table(input);
  }
  return page(input.packName, heading + body, input.theme ?? fallbackPageTheme);
}
