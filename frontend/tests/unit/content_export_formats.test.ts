import { afterEach, describe, expect, it } from "vitest";
import { cleanRenderedHtml, loadBodyCleaner } from "../../src/views/content/content_export/clean_html";
import type { DocumentInput } from "../../src/views/content/content_export/document_input";
import {
  exportItemOf,
  shownColumns,
  withDetail,
  type ColumnId,
  type ContentExportRow,
} from "../../src/views/content/content_export/export_items";
import { buildDocument, type ExportFormatId } from "../../src/views/content/content_export/export_formats";
import { pageStyle } from "../../src/views/content/content_export/html_format";
import { readPageTheme } from "../../src/views/content/content_export/page_theme";

const rows: ContentExportRow[] = [
  {
    name: "sodium-fabric",
    title: "Sodium",
    version: "0.5.8",
    filename: "sodium-fabric-0.5.8.jar",
    project_id: "AANobbMI",
    icon_url: "https://cdn.example.test/sodium.png",
    source: "modrinth",
    category: "mods",
  },
  {
    name: 'Odd, "quoted"\nname | piped',
    title: null,
    version: null,
    filename: "odd.zip",
    project_id: null,
    icon_url: null,
    source: "local",
    category: "resourcepacks",
  },
  {
    name: "jei",
    title: "Just Enough Items",
    version: "15.2.0",
    filename: "jei-15.2.0.jar",
    project_id: "238222",
    icon_url: null,
    source: "curseforge",
    category: "mods",
  },
];

// As after the detail fetch: Modrinth answered with its author, CurseForge failed.
const items = [withDetail(exportItemOf(rows[0]), { author: "jellysquid3", url: null }, false), exportItemOf(rows[1]), exportItemOf(rows[2])];
const allColumns: ColumnId[] = ["version", "filename", "author", "url"];
const input = (columns: ColumnId[] = allColumns): DocumentInput => ({ packName: "Sky & Sea", items, columns, cards: false });
const withoutStyle = (html: string) => html.replace(/<style>[^<]*<\/style>/, "<style></style>");

describe("export items", () => {
  it("names, versions and project pages come from the row", () => {
    expect(items.map((item) => [item.name, item.version, item.url])).toEqual([
      ["Sodium", "0.5.8", "https://modrinth.com/project/AANobbMI"],
      ['Odd, "quoted"\nname | piped', "", ""],
      ["Just Enough Items", "15.2.0", "https://www.curseforge.com/projects/238222"],
    ]);
    expect(exportItemOf({ ...rows[0], title: "" }).name).toBe("sodium-fabric");
    // A local file never gets a page, even with a project id.
    expect(exportItemOf({ ...rows[0], source: "local" }).url).toBe("");
  });

  it.each([
    ["a full answer replaces the row's page and icon", { author: "A", url: "https://x.test/p", body: "B", icon_url: "https://x.test/i.png" }, true, ["A", "https://x.test/p", "B", "https://x.test/i.png"]],
    ["body and icon only go on cards", { author: "A", url: "", body: "B", icon_url: "https://x.test/i.png" }, false, ["A", "https://modrinth.com/project/AANobbMI", "", "https://cdn.example.test/sodium.png"]],
    ["missing fields leave the row's facts", { author: null }, true, ["", "https://modrinth.com/project/AANobbMI", "", "https://cdn.example.test/sodium.png"]],
  ])("the detail: %s", (_, detail, cards, expected) => {
    const item = withDetail(exportItemOf(rows[0]), detail, cards);
    expect([item.author, item.url, item.body, item.icon]).toEqual(expected);
  });

  it("keeps the columns in their own order", () => {
    expect(shownColumns({ url: true, author: false, version: true, filename: false })).toEqual(["version", "url"]);
  });
});

describe("the five formats", () => {
  const golden: Record<ExportFormatId, string> = {
    json: [
      "{",
      '  "pack": "Sky & Sea",',
      '  "content": [',
      "    {",
      '      "name": "Sodium",',
      '      "version": "0.5.8",',
      '      "filename": "sodium-fabric-0.5.8.jar",',
      '      "author": "jellysquid3",',
      '      "url": "https://modrinth.com/project/AANobbMI",',
      '      "source": "modrinth",',
      '      "category": "mods"',
      "    },",
      "    {",
      '      "name": "Odd, \\"quoted\\"\\nname | piped",',
      '      "version": "",',
      '      "filename": "odd.zip",',
      '      "author": "",',
      '      "url": "",',
      '      "source": "local",',
      '      "category": "resourcepacks"',
      "    },",
      "    {",
      '      "name": "Just Enough Items",',
      '      "version": "15.2.0",',
      '      "filename": "jei-15.2.0.jar",',
      '      "author": "",',
      '      "url": "https://www.curseforge.com/projects/238222",',
      '      "source": "curseforge",',
      '      "category": "mods"',
      "    }",
      "  ]",
      "}",
    ].join("\n"),
    csv: [
      "Name,Version,Filename,Author,URL",
      "Sodium,0.5.8,sodium-fabric-0.5.8.jar,jellysquid3,https://modrinth.com/project/AANobbMI",
      '"Odd, ""quoted""',
      'name | piped",,odd.zip,,',
      "Just Enough Items,15.2.0,jei-15.2.0.jar,,https://www.curseforge.com/projects/238222",
    ].join("\n"),
    text: [
      "Sky & Sea — 3 item(s)",
      "",
      "- Sodium (0.5.8)  —  by jellysquid3  ·  sodium-fabric-0.5.8.jar  ·  https://modrinth.com/project/AANobbMI",
      '- Odd, "quoted"',
      "name | piped  —  odd.zip",
      "- Just Enough Items (15.2.0)  —  jei-15.2.0.jar  ·  https://www.curseforge.com/projects/238222",
    ].join("\n"),
    markdown: [
      "# Sky & Sea",
      "",
      "3 installed item(s).",
      "",
      "| Name | Version | Filename | Author | URL |",
      "| --- | --- | --- | --- | --- |",
      "| Sodium | 0.5.8 | `sodium-fabric-0.5.8.jar` | jellysquid3 | [link](https://modrinth.com/project/AANobbMI) |",
      // A line break inside a cell would end the row: it is written as a space.
      '| Odd, "quoted" name \\| piped |  | `odd.zip` |  |  |',
      "| Just Enough Items | 15.2.0 | `jei-15.2.0.jar` |  | [link](https://www.curseforge.com/projects/238222) |",
      "",
    ].join("\n"),
    html:
      '<!doctype html><html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width,initial-scale=1">' +
      '<meta name="color-scheme" content="light dark"><title>Sky &amp; Sea</title><style></style></head>' +
      '<body><main class="page"><h1>Sky &amp; Sea</h1><p class="sub">3 installed item(s).</p>' +
      "<table><thead><tr><th>Name</th><th>Version</th><th>Filename</th><th>Author</th><th>URL</th></tr></thead><tbody>" +
      '<tr><td class="name">Sodium</td><td>0.5.8</td><td><code>sodium-fabric-0.5.8.jar</code></td><td>jellysquid3</td>' +
      '<td><a href="https://modrinth.com/project/AANobbMI">link</a></td></tr>\n' +
      '<tr><td class="name">Odd, &quot;quoted&quot;\nname | piped</td><td></td><td><code>odd.zip</code></td><td></td><td></td></tr>\n' +
      '<tr><td class="name">Just Enough Items</td><td>15.2.0</td><td><code>jei-15.2.0.jar</code></td><td></td>' +
      '<td><a href="https://www.curseforge.com/projects/238222">link</a></td></tr>' +
      "</tbody></table></main></body></html>",
  };

  it.each(Object.keys(golden) as ExportFormatId[])("%s", (format) => {
    expect(withoutStyle(buildDocument(format, input()))).toBe(golden[format]);
  });

  it.each<[ExportFormatId, string]>([
    ["csv", "Name\nSodium\n\"Odd, \"\"quoted\"\"\nname | piped\"\nJust Enough Items"],
    ["text", "Sky & Sea — 3 item(s)\n\n- Sodium\n- Odd, \"quoted\"\nname | piped\n- Just Enough Items"],
    ["markdown", "| Name |\n| --- |\n| Sodium |\n| Odd, \"quoted\" name \\| piped |\n| Just Enough Items |\n"],
    ["html", "<thead><tr><th>Name</th></tr></thead><tbody><tr><td class=\"name\">Sodium</td></tr>\n"],
  ])("every column off: %s", (format, expected) => {
    expect(buildDocument(format, input([]))).toContain(expected);
  });

  it("every column off: JSON entries hold only name, source and category", () => {
    const entries = JSON.parse(buildDocument("json", input([]))).content;
    expect(entries.map((entry: object) => Object.keys(entry))).toEqual(Array(3).fill(["name", "source", "category"]));
  });

  it("never lays out cards for a format that cannot hold them", () => {
    expect(buildDocument("csv", { ...input(), cards: true })).toBe(golden.csv);
  });
});

describe("cards", () => {
  const bodies = (body: string) => [
    withDetail(exportItemOf(rows[0]), { author: "jelly<squid>", body }, true),
    exportItemOf(rows[1]),
    withDetail(exportItemOf(rows[2]), { body: "  \n ", icon_url: "https://cdn.example.test/jei.png?a=1&b=2" }, true),
  ];
  const cardsOf = async (format: ExportFormatId, body: string, columns = allColumns) =>
    buildDocument(format, { packName: "Sky & Sea", items: bodies(body), columns, cards: true, cleanBody: await loadBodyCleaner() });

  it("Markdown", async () => {
    expect(await cardsOf("markdown", "**Fast** rendering.")).toBe(
      [
        "# Sky & Sea",
        "",
        "3 installed item(s).",
        "",
        "---",
        "",
        '<h3><img src="https://cdn.example.test/sodium.png" width="20" height="20" alt="" /> Sodium</h3>',
        "",
        '<p><strong>Version:</strong> 0.5.8 &middot; <strong>Author:</strong> jelly&lt;squid&gt; &middot; <strong>File:</strong> <code>sodium-fabric-0.5.8.jar</code> &middot; <a href="https://modrinth.com/project/AANobbMI" target="_blank" rel="noopener noreferrer">Project page</a></p>',
        "",
        "<details><summary>About</summary>",
        "<div><p><strong>Fast</strong> rendering.</p></div>",
        "</details>",
        "",
        "---",
        "",
        "<h3>Odd, &quot;quoted&quot;\nname | piped</h3>",
        "",
        "<p><strong>File:</strong> <code>odd.zip</code></p>",
        "",
        "---",
        "",
        '<h3><img src="https://cdn.example.test/jei.png?a=1&amp;b=2" width="20" height="20" alt="" /> Just Enough Items</h3>',
        "",
        '<p><strong>Version:</strong> 15.2.0 &middot; <strong>File:</strong> <code>jei-15.2.0.jar</code> &middot; <a href="https://www.curseforge.com/projects/238222" target="_blank" rel="noopener noreferrer">Project page</a></p>',
        "",
        "",
      ].join("\n"),
    );
  });

  it("HTML", async () => {
    const html = await cardsOf("html", "**Fast** rendering.");
    const cards = html.slice(html.indexOf('<div class="cards">'), html.indexOf("</main>"));
    expect(cards).toBe(
      [
        '<div class="cards"><article class="card">',
        '  <div class="head"><img class="icon" src="https://cdn.example.test/sodium.png" alt="" /><div class="head-copy"><h2>Sodium</h2><div class="meta"><span class="tag">v0.5.8</span> <span class="by">by jelly&lt;squid&gt;</span> <code>sodium-fabric-0.5.8.jar</code></div><a class="link" href="https://modrinth.com/project/AANobbMI">Project page →</a></div></div>',
        '  <div class="readme"><p><strong>Fast</strong> rendering.</p></div>',
        "</article>",
        '<article class="card">',
        '  <div class="head"><div class="icon placeholder"></div><div class="head-copy"><h2>Odd, &quot;quoted&quot;\nname | piped</h2><div class="meta"><code>odd.zip</code></div></div></div>',
        "  ",
        "</article>",
        '<article class="card">',
        '  <div class="head"><img class="icon" src="https://cdn.example.test/jei.png?a=1&amp;b=2" alt="" /><div class="head-copy"><h2>Just Enough Items</h2><div class="meta"><span class="tag">v15.2.0</span> <code>jei-15.2.0.jar</code></div><a class="link" href="https://www.curseforge.com/projects/238222">Project page →</a></div></div>',
        "  ",
        "</article></div>",
      ].join("\n"),
    );
  });

  it("with every column off a card holds only the name and the body", async () => {
    const markdown = await cardsOf("markdown", "Hi", []);
    expect(markdown).not.toContain("<p><strong>");
    expect(markdown).toContain("<h3>Odd, &quot;quoted&quot;\nname | piped</h3>\n\n---");
    expect(await cardsOf("html", "Hi", [])).toContain('<div class="meta"></div></div></div>');
  });

  const hostile = [
    "Intro <script>alert(1)</script>",
    "",
    '<img src="https://cdn.example.test/shot.png" onerror="alert(2)">',
    "",
    '<a href="java&#9;script:alert(3)">hidden</a> and <a href="https://example.test/wiki">wiki</a>',
    "",
    "<details><summary>Changes</summary> **bold** inside </details>",
  ].join("\n");

  it.each<ExportFormatId>(["html", "markdown"])("a hostile body loses its script, handler and hidden address (%s)", async (format) => {
    const text = await cardsOf(format, hostile);
    const body = text.slice(text.indexOf("Intro"));
    expect(body).not.toMatch(/script|onerror|alert/i);
    expect(body).toContain('<img src="https://cdn.example.test/shot.png">');
    expect(body).toContain('<a target="_blank" rel="noopener noreferrer">hidden</a>');
    expect(body).toContain('<a href="https://example.test/wiki" target="_blank" rel="noopener noreferrer">wiki</a>');
    // The Markdown inside the collapsible block is rendered, not left as text.
    expect(body).toMatch(/<details>\s*<summary>Changes<\/summary>\s*<p><strong>bold<\/strong> inside<\/p>\s*<\/details>/);
  });

  it.each([
    ["removed elements", '<p>a</p><iframe src="https://x.test"></iframe><form><input><button>b</button></form><style>p{}</style><base href="/">', "<p>a</p>"],
    ["handlers, srcdoc and style", '<p onClick="x()" style="color:red" SRCDOC="y" title="t">a</p>', '<p title="t">a</p>'],
    ["unsafe addresses", '<a href="  JavaScript:x()">a</a><img src="data:text/html,<b>x</b>"><img src="data:image/png;base64,AA">', '<a target="_blank" rel="noopener noreferrer">a</a><img><img src="data:image/png;base64,AA">'],
    ["links open outside with an opener-free relation", '<a href="https://x.test" target="_self" rel="opener">a</a>', '<a href="https://x.test" target="_blank" rel="noopener noreferrer">a</a>'],
  ])("the second fence strips %s", (_, html, expected) => {
    expect(cleanRenderedHtml(html)).toBe(expected);
  });
});

describe("the page style", () => {
  afterEach(() => {
    document.documentElement.removeAttribute("style");
    document.documentElement.classList.remove("theme-light");
  });

  it("takes the theme's colours where it has them, the fallbacks elsewhere, and its light scheme", () => {
    document.documentElement.style.setProperty("--color-ink-900", "#fafafa");
    document.documentElement.style.setProperty("--color-vizad-500", "#123456");
    document.documentElement.classList.add("theme-light");
    const style = pageStyle(readPageTheme());
    expect(style).toContain("html{background:#fafafa;color-scheme:light}");
    expect(style).toContain("background:color-mix(in srgb,#123456 16%,transparent);color:#5fe393");
    expect(style).toContain("border-bottom:1px solid rgba(229,231,235,.1)");
    expect(style).not.toContain("\n");
  });

  it("is dark without the light theme", () => {
    expect(pageStyle(readPageTheme())).toContain("html{background:#0d0d0d;color-scheme:dark}");
  });
});
