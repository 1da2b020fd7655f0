import { describe, expect, it } from "vitest";
import {
  browserReducer,
  cards,
  detailFormats,
  failedHome,
  homeOf,
  homeShown,
  initialBrowserState,
  needsHome,
  quickFormats,
  shownCopy,
  sourceOf,
  type BrowserAction,
  type BrowserState,
} from "../../src/views/schematics/browser/browser_state";
import type { ProviderEntry, SchematicHit } from "../../src/views/schematics/browser/browser_types";
import { readSchematicList } from "../../src/views/schematics/schematic_rules";

const provider = (id: string, formats: string[], native_formats: string[] = []): ProviderEntry => ({
  id,
  label: id,
  enabled: true,
  formats,
  native_formats,
  recommended_format: null,
});
const support = { providers: [provider("createmod", ["nbt"]), provider("abfielder", ["schem", "litematic"], ["schem"])] };
const hit = (source: string, formats: string[] = []): SchematicHit =>
  ({ project_id: "mill", slug: "mill", title: "Mill", source, formats }) as unknown as SchematicHit;
const [installedMill] = readSchematicList([{ path: "/s/mill.schem", source: "abfielder", project_id: "mill", title: "Mill" }]);

const run = (actions: BrowserAction[], from: BrowserState = initialBrowserState(support, null)) => actions.reduce(browserReducer, from);

describe("initialBrowserState", () => {
  it.each([
    ["the default provider when offered", support, null, "createmod", false],
    ["the first offered provider otherwise", { providers: [provider("abfielder", [])] }, null, "abfielder", false],
    ["the default provider with no list at all", null, null, "createmod", false],
    ["an installed schematic's own provider, its page open", support, installedMill, "abfielder", true],
  ])("%s", (_name, given, initial, shown, detailOpen) => {
    const state = initialBrowserState(given, initial);
    expect(state.provider).toBe(shown);
    expect(state.detail !== null).toBe(detailOpen);
  });
});

describe("browserReducer", () => {
  const searched: BrowserAction[] = [
    { type: "query", query: "mill" },
    { type: "theme", theme: "medieval" },
    { type: "size", size: "small" },
    { type: "homeRead", home: homeOf({}, "createmod") },
    { type: "detail", detail: hit("createmod") },
  ];

  it.each<[string, BrowserAction[], Partial<BrowserState>]>([
    ["another provider starts afresh", [...searched, { type: "providerSwitched", provider: "abfielder" }], { provider: "abfielder", query: "", theme: "", size: "", home: null, detail: null }],
    ["the same provider keeps everything", [...searched, { type: "providerSwitched", provider: "createmod" }], { provider: "createmod", query: "mill", theme: "medieval", size: "small" }],
    ["a provider list without the shown one moves to its first", [{ type: "providersRead", providers: [provider("abfielder", [])] }], { provider: "abfielder" }],
    ["an empty provider list keeps the provider", [{ type: "providersRead", providers: [] }], { provider: "createmod", providers: [] }],
    ["the busy flag and the watcher come and go", [{ type: "busy", busy: true }, { type: "watch", watch: null }, { type: "busy", busy: false }], { busy: false, watch: null }],
  ])("%s", (_name, actions, expected) => {
    expect(run(actions)).toMatchObject(expected);
  });
});

describe("home lists", () => {
  it("keeps only named cards, as rows of the provider", () => {
    const home = homeOf({ trending: [{ name: "a", title: "A" }, { title: "nameless" }, null], latest: "no" }, "createmod");
    expect(home.trending.map((row) => [row.project_id, row.source])).toEqual([["a", "createmod"]]);
    expect(home.latest).toEqual([]);
    expect(cards(undefined, "createmod")).toEqual([]);
  });

  it.each([
    [null, "createmod", "loading"],
    [homeOf({}, "abfielder"), "createmod", "loading"],
    [homeOf({}, "createmod"), "createmod", "shown"],
    [failedHome("createmod"), "createmod", "failed"],
  ] as const)("%o for %s is %s", (home, shown, state) => {
    expect(homeShown(home, shown)).toBe(state);
  });

  it.each([
    [true, false, null, true],
    [true, false, homeOf({}, "abfielder"), true],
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
    expect(sourceOf(support.providers, hit("abfielder"), createmod)?.id).toBe("abfielder");
    expect(sourceOf(support.providers, hit("elsewhere"), createmod)).toBe(createmod);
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
