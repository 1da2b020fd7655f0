import { describe, expect, it } from "vitest";
import type { Instance } from "../../src/api/types";
import { railCapacity, railOrder, railShown } from "../../src/chrome/rail_entries";
import { iconSource, localImageUrl } from "../../src/views/instances/instance_image";
import { pointerMenuPlace } from "../../src/views/instances/menu_place";
import {
  buildSections,
  dropIndex,
  firstPackFile,
  folderDeletion,
  type InstanceFolder,
} from "../../src/views/instances/sections";
import { instanceOf } from "./records";

const inst = (id: string, change: Partial<Instance> = {}): Instance => instanceOf({ id, name: id, ...change });
const folder = (id: string): InstanceFolder => ({ id, name: id, color: null, collapsed: false });
const ids = (list: readonly Instance[]) => list.map((instance) => instance.id);

describe("localImageUrl and iconSource", () => {
  it.each([
    ["C:\\packs\\icon.png", true],
    ["d:/packs/icon.png", true],
    ["\\\\server\\share\\icon.png", true],
    ["/a/b", true],
    ["/a", false],
    ["https://example.org/icon.png", false],
    ["data:image/png;base64,AAAA", false],
    ["relative/icon.png", false],
  ])("%s becomes an asset address: %s", (value, local) => {
    const url = localImageUrl(value);
    expect(url.startsWith("asset://")).toBe(local);
    if (!local) expect(url).toBe(value);
  });

  it("draws known built-in glyphs, none for an unknown id or an empty value", () => {
    expect(iconSource("builtin:sword", "#ff0000")).toMatch(/^data:image\/svg\+xml,/);
    expect(decodeURIComponent(iconSource("builtin:sword", "#ff0000") ?? "")).toContain('stroke="#ff0000"');
    expect(iconSource("builtin:dragon")).toBeNull();
    expect(iconSource("")).toBeNull();
    expect(iconSource(null)).toBeNull();
    expect(iconSource("/home/u/icon.png")).toMatch(/^asset:\/\//);
  });
});

describe("sections", () => {
  const folders = [folder("f1")];
  const list = [
    inst("feat", { featured: true, tags: ["pvp"] }),
    inst("a", { tags: ["pvp"] }),
    inst("b", { pinned: true }),
    inst("lost", { folder_id: "gone" }),
    inst("in1", { folder_id: "f1", tags: ["pvp"] }),
    inst("in2", { folder_id: "f1", pinned: true }),
  ];

  it("puts unknown folders under your instances and pinned cards first", () => {
    const sections = buildSections(list, folders, null, true);
    expect(ids(sections.featured)).toEqual(["feat"]);
    expect(ids(sections.own)).toEqual(["b", "a", "lost"]);
    expect(ids(sections.byFolder.get("f1") ?? [])).toEqual(["in2", "in1"]);
  });

  it("hides the featured section and filters every section by tag", () => {
    expect(buildSections(list, folders, null, false).featured).toEqual([]);
    const filtered = buildSections(list, folders, "pvp", true);
    expect(ids(filtered.featured)).toEqual(["feat"]);
    expect(ids(filtered.own)).toEqual(["a"]);
    expect(ids(filtered.byFolder.get("f1") ?? [])).toEqual(["in1"]);
  });

  it("deleting a folder frees also the instances a tag filter hides", () => {
    const outcome = folderDeletion(list, [folder("f1"), folder("f2")], "f1");
    expect(outcome.saves.map((saved) => [saved.id, saved.folder_id])).toEqual([
      ["in1", null],
      ["in2", null],
    ]);
    expect(outcome.folders.map((kept) => kept.id)).toEqual(["f2"]);
  });

  it.each([
    ["an unpinned card after the pinned ones and the names before it", inst("Avocado"), 3],
    ["a pinned card after pinned names before it", inst("Beta", { pinned: true }), 1],
    ["a card whose name sorts first, in lower case", inst("aardvark"), 2],
    ["a card after everything", inst("zulu"), 4],
  ])("lands %s", (_case, dragged, expected) => {
    const cards = [inst("Alpha", { pinned: true }), inst("Delta", { pinned: true }), inst("apple"), inst("Banana")];
    expect(dropIndex(cards, dragged)).toBe(expected);
  });

  it("imports only the first pack file of a drop", () => {
    const files = [{ name: "notes.txt" }, { name: "Pack.MRPACK" }, { name: "other.zip" }];
    expect(firstPackFile(files)?.name).toBe("Pack.MRPACK");
    expect(firstPackFile([{ name: "notes.txt" }])).toBeNull();
  });
});

describe("card menu placement", () => {
  it.each([
    ["near the top: downwards from the pointer", 100, 50, { left: 100, top: 50, maxHeight: 380 }],
    ["near the bottom: upwards", 100, 700, { left: 100, bottom: 100, maxHeight: 380 }],
    ["at the right edge: kept inside", 1000, 50, { left: 792, top: 50, maxHeight: 380 }],
    ["a short window: the height shrinks", 10, 300, { left: 10, bottom: 100, maxHeight: 288 }],
  ])("%s", (_case, x, y, expected) => {
    const windowHeight = _case.startsWith("a short") ? 400 : 800;
    expect(pointerMenuPlace(x, y, 1024, windowHeight)).toEqual(expected);
  });
});

describe("instance rail", () => {
  const list = [inst("Cobble"), inst("alpha"), inst("Pinned", { pinned: true }), inst("Beta"), inst("Feat", { featured: true })];

  it("orders pinned, then the newest selection, then never selected by name", () => {
    const order = railOrder(list, false, { Beta: 10, Cobble: 20 });
    expect(ids(order)).toEqual(["Pinned", "Cobble", "Beta", "alpha"]);
    expect(ids(railOrder(list, true, {}))).toContain("Feat");
  });

  it.each([
    [0, 1],
    [107, 1],
    [108, 1],
    [162, 2],
    [600, 10],
  ])("a list area of %i px holds %i rows", (height, rows) => {
    expect(railCapacity(height)).toBe(rows);
  });

  it("keeps the selected instance in sight in the last place", () => {
    const ordered = railOrder(list, false, {});
    expect(ids(railShown(ordered, 2, "Cobble"))).toEqual(["Pinned", "Cobble"]);
    expect(ids(railShown(ordered, 2, "alpha"))).toEqual(["Pinned", "alpha"]);
    expect(ids(railShown(ordered, 1, "Cobble"))).toEqual(["Cobble"]);
    expect(ids(railShown(ordered, 10, "Cobble"))).toHaveLength(4);
  });
});
