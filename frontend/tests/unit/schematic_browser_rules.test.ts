import { describe, expect, it } from "vitest";
import type { SchematicCard, SchematicMaterial, SchematicProviderStatus } from "../../src/api/commands.generated";
import { defaultContentFilters } from "../../src/api/content_filters";
import type { SchematicsStatus } from "../../src/api/types";
import type { HomeLists, SchematicHit } from "../../src/views/schematics/browser/browser_types";
import {
  cardToHit,
  compactCount,
  cursorKey,
  detailFormats,
  escapeAction,
  failedHome,
  homeOf,
  homeShown,
  isHomeMode,
  materialsText,
  needsHome,
  pageToAsk,
  providerPageUrl,
  quickFormats,
  readProviders,
  searchParams,
  shownCopy,
  sourceOf,
  type EscapeSituation,
  type PageCursor,
  type SchematicFilterState,
} from "../../src/views/schematics/browser/schematic_browser_rules";
import type { InstalledSchematic } from "../../src/views/schematics/schematic_rules";
import { partOf, recordOf } from "./records";
import { provider } from "./schematic_browser_fixture";

const nothing: SchematicFilterState = { filters: defaultContentFilters(), theme: "", size: "" };
const card = (change: Partial<SchematicCard>): SchematicCard => recordOf<SchematicCard>("SchematicCard", { name: "mill-42", ...change });
const hit = (source: string, formats: string[] = []): SchematicHit =>
  ({ project_id: "mill", slug: "mill", title: "Mill", source, formats }) as unknown as SchematicHit;
const installedMill = partOf<InstalledSchematic>({ path: "/s/mill.schem", filename: "mill.schem", source: "abfielder", project_id: "mill", title: "Mill", format: "schem" });
const emptyHome = (id: string): HomeLists => ({ provider: id, trending: [], latest: [], highest: [] });

describe("compact counts", () => {
  it.each([
    [0, "0"],
    [999, "999"],
    [1000, "1K"],
    [1500, "1.5K"],
    [12_000, "12K"],
    [12_499, "12.5K"],
  ])("%d reads %s", (count, text) => expect(compactCount(count, "en")).toBe(text));
});

describe("materials copy text", () => {
  it("writes the count only above 0 and the block id only when known", () => {
    const text = materialsText([
      partOf<SchematicMaterial>({ count: 0, name: "Mystery block" }),
      { count: 12, name: "Stone", block_id: "minecraft:stone" },
      { count: 3, name: "Glass", block_id: null },
    ]);
    expect(text).toBe("- Mystery block\n- 12× Stone (minecraft:stone)\n- 3× Glass");
  });
});

describe("search page cursor", () => {
  // The page each fetch of one list asks, the cursor moving as the browser moves it.
  function pages(query: string, state: SchematicFilterState, offsets: number[], start: PageCursor | null = null) {
    let cursor = start;
    const key = cursorKey(query, state, JSON.stringify(state.filters));
    return offsets.map((offset) => {
      const page = pageToAsk(cursor, key, offset === 0, isHomeMode(query, state));
      cursor = { key, next: page + 1 };
      return { page, sort: searchParams(query, state, page).sort };
    });
  }

  it("starts at page 2 of the trending order in home mode, then counts on", () => {
    expect(pages("  ", nothing, [0, 20, 40])).toEqual([
      { page: 2, sort: "trending" },
      { page: 3, sort: "trending" },
      { page: 4, sort: "trending" },
    ]);
  });

  it("asks page 1 by best match for a query, and again page 1 when the key changed", () => {
    expect(pages("castle", nothing, [0, 20])).toEqual([
      { page: 1, sort: "best_match" },
      { page: 2, sort: "best_match" },
    ]);
    // A stored cursor of another search does not carry over to a next page of this one.
    expect(pages("castle", nothing, [20], { key: "other", next: 7 })).toEqual([{ page: 1, sort: "best_match" }]);
  });

  it("leaves home mode for any filter, and a cleared sort returns to it", () => {
    const sorted = { ...nothing, filters: { ...defaultContentFilters(), sort: "newest" } };
    expect(isHomeMode("", sorted)).toBe(false);
    expect(searchParams("", sorted, 1)).toMatchObject({ sort: "newest", category: "all", mc_version: "all", create_version: "all" });
    expect(isHomeMode("", { ...sorted, filters: { ...sorted.filters, sort: null } })).toBe(true);
    expect(isHomeMode("", { ...nothing, theme: "medieval" })).toBe(false);
  });

  it("sends the chosen category, versions, theme and size", () => {
    const state: SchematicFilterState = {
      filters: { ...defaultContentFilters(), categories: ["farms"], gameVersions: ["1.20.1"], loaders: ["0.5.1"] },
      theme: "medieval",
      size: "large",
    };
    expect(searchParams(" mill ", state, 1)).toEqual({
      query: "mill",
      sort: "best_match",
      category: "farms",
      mc_version: "1.20.1",
      create_version: "0.5.1",
      theme: "medieval",
      size: "large",
      page: 1,
    });
  });
});

describe("Escape order", () => {
  const none: EscapeSituation = { suspended: false, watcherOpen: false, choosingFormat: false, detailOpen: false, openedOnInitial: false };
  it.each<[string, Partial<EscapeSituation>, string]>([
    ["suspended beats everything", { suspended: true, watcherOpen: true, detailOpen: true }, "ignore"],
    ["the watcher first", { watcherOpen: true, choosingFormat: true, detailOpen: true }, "close-watcher"],
    ["then a pending format choice", { choosingFormat: true, detailOpen: true }, "cancel-choice"],
    ["then the detail returns to the list", { detailOpen: true }, "back"],
    ["a detail opened on an installed schematic closes", { detailOpen: true, openedOnInitial: true }, "close"],
    ["the list closes", {}, "close"],
  ])("%s", (_, situation, action) => expect(escapeAction({ ...none, ...situation })).toBe(action));
});

describe("provider pages", () => {
  const sites = { createmod: "https://create.example", "minecraft-schematics": "https://mcs.example/", abfielder: "" };
  it.each<[string, string, string | null, string | null]>([
    ["createmod", "a b", null, "https://create.example/schematics/a%20b"],
    ["createmod", "x", "https://elsewhere.example/s/x", "https://elsewhere.example/s/x"],
    ["minecraft-schematics", "12/3", null, "https://mcs.example/schematic/12%2F3/"],
    ["abfielder", "9", null, null],
    ["unknown", "9", null, null],
  ])("%s %s", (provider, id, webUrl, url) => expect(providerPageUrl(provider, id, webUrl, sites)).toBe(url));

  it("still opens a full createmod address without a configured site", () => {
    const none = { createmod: "", "minecraft-schematics": "", abfielder: "" };
    expect(providerPageUrl("createmod", "x", "https://c.example/x", none)).toBe("https://c.example/x");
    expect(providerPageUrl("createmod", "x", "x", none)).toBeNull();
  });
});

describe("cards as result items", () => {
  it("falls back to the name, the first three categories and the provider shown", () => {
    const row = cardToHit(card({ categories: ["a", "b", "c", "d"], formats: ["nbt"], downloads: 7 }), "createmod");
    expect(row).toMatchObject({ project_id: "mill-42", slug: "mill-42", title: "mill-42", description: "a · b · c", source: "createmod", formats: ["nbt"], downloads: 7, author: "" });
  });

  it("keeps a card's own title, address, description and provider", () => {
    const own = card({ provider: "abfielder", title: "Mill", web_url: "https://a.example/m", description: "Grinds", categories: ["a"] });
    expect(cardToHit(own, "createmod")).toMatchObject({ title: "Mill", slug: "https://a.example/m", description: "Grinds", source: "abfielder" });
  });
});

describe("providers offered", () => {
  it("keeps the enabled ones in order, an empty label named by the id", () => {
    const entry = (id: string, label: string, enabled: boolean): SchematicProviderStatus => ({
      id,
      label,
      enabled,
      detected: true,
      formats: ["nbt"],
      native_formats: [],
      recommended_format: null,
    });
    const support = partOf<SchematicsStatus>({ providers: [entry("createmod", "", true), entry("abfielder", "Abfielder", false), entry("mcs", "MCS", true)] });
    expect(readProviders(support)).toEqual([
      { id: "createmod", label: "createmod", enabled: true, formats: ["nbt"], native_formats: [], recommended_format: null },
      { id: "mcs", label: "MCS", enabled: true, formats: ["nbt"], native_formats: [], recommended_format: null },
    ]);
  });
});

describe("home lists", () => {
  it("reads each list's cards as rows of the provider", () => {
    const home = homeOf({ trending: [card({ name: "a", title: "A" })], latest: [], highest: [card({ name: "b", provider: "abfielder" })] }, "createmod");
    expect(home.trending.map((row) => [row.project_id, row.source])).toEqual([["a", "createmod"]]);
    expect(home.latest).toEqual([]);
    expect(home.highest.map((row) => [row.project_id, row.source])).toEqual([["b", "abfielder"]]);
  });

  it.each([
    [null, "createmod", "loading"],
    [emptyHome("abfielder"), "createmod", "loading"],
    [emptyHome("createmod"), "createmod", "shown"],
    [failedHome("createmod"), "createmod", "failed"],
  ] as const)("%o for %s is %s", (home, shown, state) => {
    expect(homeShown(home, shown)).toBe(state);
  });

  it.each([
    [true, false, null, true],
    [true, false, emptyHome("abfielder"), true],
    [true, false, failedHome("createmod"), false],
    [false, false, null, false],
    [true, true, null, false],
  ])("home mode %s, single %s, held %o: asked %s", (homeMode, single, home, asked) => {
    expect(needsHome(homeMode, single, home, "createmod")).toBe(asked);
  });
});

describe("formats offered for a download", () => {
  const createmod = provider("createmod", ["nbt", "schem"], ["nbt"]);

  it("takes the hit's own provider, else the one shown", () => {
    const providers = [provider("createmod", ["nbt"]), provider("abfielder", ["schem", "litematic"], ["schem"])];
    expect(sourceOf(providers, hit("abfielder"), createmod)?.id).toBe("abfielder");
    expect(sourceOf(providers, hit("elsewhere"), createmod)).toBe(createmod);
  });

  it.each([
    ["a row naming its formats", hit("createmod", ["schem"]), { served: ["schem"], native: ["schem"] }],
    ["a row naming none takes all accepted", hit("createmod"), { served: ["nbt", "schem"], native: [] }],
  ])("quick add: %s", (_name, row, expected) => {
    expect(quickFormats(row, createmod)).toEqual(expected);
  });

  it.each([
    ["the loaded detail's formats win", { formats: ["litematic"] }, ["nbt"], { served: ["litematic"], native: ["litematic"] }],
    ["an empty detail falls back to the row's", { formats: [] }, ["nbt"], { served: ["nbt"], native: ["nbt"] }],
    ["nothing named takes the provider's native formats", null, [], { served: [], native: ["nbt"] }],
  ])("detail add: %s", (_name, loaded, rowFormats, expected) => {
    expect(detailFormats(hit("createmod", rowFormats), loaded as never, createmod)).toEqual(expected);
  });
});

describe("shownCopy", () => {
  it.each([
    ["no detail open", null, false, [installedMill], null],
    ["opened on an installed schematic shows that one", hit("createmod"), true, [], installedMill],
    ["an installed copy of this provider and id", hit("abfielder"), false, [installedMill], installedMill],
    ["a copy from another provider is not this one", hit("createmod"), false, [installedMill], null],
  ])("%s", (_name, detail, single, installed, copy) => {
    expect(shownCopy(detail, single, installedMill, installed)).toBe(copy);
  });
});
