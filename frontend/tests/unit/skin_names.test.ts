import { describe, expect, it } from "vitest";
import { duplicateName, nameProblem, pngFiles, uniqueName, withVersion } from "../../src/views/skin/skin_names";
import { readSections } from "../../src/views/skin/skin_data";

describe("preset names", () => {
  it.each<[string, string[], string]>([
    ["Builder (3)", ["Builder (3)", "Builder (1)"], "Builder (2)"],
    ["Builder", ["Builder"], "Builder (1)"],
    ["Builder  (12) ", ["builder (1)", "BUILDER (2)"], "Builder (3)"],
    // Nothing left once the number goes: the whole name is the base.
    ["(4)", ["(4)"], "(4) (1)"],
  ])("a copy of %j among %j is %j", (name, taken, expected) => {
    expect(duplicateName(name, taken)).toBe(expected);
  });

  it.each<[string, string[], string]>([
    ["Alex", ["alex", "Alex (2)"], "Alex (3)"],
    ["Alex", ["Steve"], "Alex"],
    ["Alex", ["ALEX"], "Alex (2)"],
  ])("the seeded name for %j among %j is %j", (name, taken, expected) => {
    expect(uniqueName(name, taken)).toBe(expected);
  });

  const library = [
    { id: "a", name: "Steve" },
    { id: "b", name: "Night" },
  ];
  it.each<[string, string | null, ReturnType<typeof nameProblem>]>([
    ["steve", null, "used"],
    ["  STEVE ", "b", "used"],
    ["Steve", "a", null],
    ["   ", null, "empty"],
    ["Alex", null, null],
  ])("the name %j (editing %j) has problem %j", (name, editing, expected) => {
    expect(nameProblem(name, library, editing)).toBe(expected);
  });
});

describe("face texture versions", () => {
  it.each([
    ["asset://localhost/skins/a.png", "asset://localhost/skins/a.png?v=42"],
    ["https://host/skin?size=64", "https://host/skin?size=64&v=42"],
  ])("%s becomes %s", (address, expected) => {
    expect(withVersion(address, 42)).toBe(expected);
  });
});

describe("files taken as skins", () => {
  it("keeps PNG files by name in any case or by type, in order", () => {
    const files = [
      new File(["x"], "notes.txt", { type: "text/plain" }),
      new File(["x"], "B.PNG"),
      new File(["x"], "shot", { type: "image/png" }),
      new File(["x"], "a.png.txt"),
    ];
    expect(pngFiles(files).map((file) => file.name)).toEqual(["B.PNG", "shot"]);
  });
});

describe("the default-skins file", () => {
  it("reads a missing or unknown model as classic, and junk as no sections", () => {
    const sections = readSections({
      sections: [{ header: "Default skins", skins: [{ name: "A", texture: "/a.png" }, { name: "B", texture: "/b.png", model: "wide" }, { name: "C", texture: "/c.png", model: "slim" }] }],
    });
    expect(sections[0].skins.map((skin) => skin.model)).toEqual(["classic", "classic", "slim"]);
    expect(readSections("nonsense")).toEqual([]);
  });
});
