import { describe, expect, it } from "vitest";
import type { SchematicsStatus } from "../../src/api/types";
import type { HomeLists, ProviderEntry, SchematicHit } from "../../src/views/schematics/browser/browser_types";
import { browserReducer, initialBrowserState, type BrowserAction, type BrowserState } from "../../src/views/schematics/browser/schematic_browser_state";
import type { InstalledSchematic } from "../../src/views/schematics/schematic_rules";
import { partOf } from "./records";
import { provider } from "./schematic_browser_fixture";

const status = (providers: ProviderEntry[]) => partOf<SchematicsStatus>({ providers: providers.map((entry) => ({ ...entry, detected: true })) });
const support = status([provider("createmod", ["nbt"]), provider("abfielder", ["schem", "litematic"], ["schem"])]);
const hit = (source: string, formats: string[] = []): SchematicHit =>
  ({ project_id: "mill", slug: "mill", title: "Mill", source, formats }) as unknown as SchematicHit;
const installedMill = partOf<InstalledSchematic>({ path: "/s/mill.schem", filename: "mill.schem", source: "abfielder", project_id: "mill", title: "Mill", format: "schem" });
const home = (providerId: string): HomeLists => ({ provider: providerId, trending: [], latest: [], highest: [] });

const run = (actions: BrowserAction[], from: BrowserState = initialBrowserState(support, null)) => actions.reduce(browserReducer, from);

describe("initialBrowserState", () => {
  it.each([
    ["the default provider when offered", support, null, "createmod", false],
    ["the first offered provider otherwise", status([provider("abfielder", [])]), null, "abfielder", false],
    ["the default provider with no provider offered", status([]), null, "createmod", false],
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
    { type: "homeRead", home: home("createmod") },
    { type: "detail", detail: hit("createmod") },
  ];

  it.each<[string, BrowserAction[], Partial<BrowserState>]>([
    ["another provider starts afresh", [...searched, { type: "providerSwitched", provider: "abfielder" }], { provider: "abfielder", query: "", theme: "", size: "", home: null, detail: null }],
    ["the same provider keeps everything", [...searched, { type: "providerSwitched", provider: "createmod" }], { provider: "createmod", query: "mill", theme: "medieval", size: "small" }],
    ["the busy flag and the watcher come and go", [{ type: "busy", busy: true }, { type: "watch", watch: null }, { type: "busy", busy: false }], { busy: false, watch: null }],
  ])("%s", (_name, actions, expected) => {
    expect(run(actions)).toMatchObject(expected);
  });
});
