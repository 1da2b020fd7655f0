import { describe, expect, it } from "vitest";
import {
  addChoice,
  addGroup,
  choicesByGroup,
  flattenChoices,
  formatSize,
  modMode,
  normaliseFlavors,
  previewHtml,
  removeChoice,
  removeGroup,
  selectionState,
  setModMode,
  slugId,
  toggleAssignment,
  toggleFolder,
  uniqueId,
  type ContentsState,
  type FileTreeNode,
  type FlavorGroupSpec,
} from "../../src/components/pack_contents";

const file = (rel_path: string, size = 10): FileTreeNode => ({
  rel_path,
  name: rel_path.split("/").pop()!,
  is_dir: false,
  size,
  default_selected: false,
  children: [],
});
const dir = (rel_path: string, children: FileTreeNode[]): FileTreeNode => ({
  rel_path,
  name: rel_path.split("/").pop()!,
  is_dir: true,
  size: 0,
  default_selected: false,
  children,
});

const group = (id: string, name: string, choices: [string, string][]): FlavorGroupSpec => ({
  id,
  name,
  description: "",
  side: "both",
  choices: choices.map(([choiceId, choiceName], index) => ({ id: choiceId, name: choiceName, description: "", default: index === 0 })),
});

describe("slugId and uniqueId", () => {
  it.each([
    ["Rendering Mod", "x", "rendering_mod"],
    ["  --Sodium++ ", "x", "sodium"],
    ["ÄÖ Shaders 2", "x", "shaders_2"],
    ["!!!", "group_3", "group_3"],
    ["", "fallback", "fallback"],
  ])("slugId(%j) is %j", (text, fallback, expected) => {
    expect(slugId(text, fallback)).toBe(expected);
  });

  it.each([
    ["a", [], "a"],
    ["a", ["a"], "a_2"],
    ["a", ["a", "a_2", "a_3"], "a_4"],
    ["a", ["a_2"], "a"],
  ])("uniqueId(%j, %j) is %j", (base, taken, expected) => {
    expect(uniqueId(base, new Set(taken))).toBe(expected);
  });
});

describe("normaliseFlavors", () => {
  it("gives name-made ids, unique among groups and among all choices, with positional fallbacks", () => {
    const groups = [
      group("g1", "Rendering Mod", [["c1", "Sodium"], ["c2", "None"]]),
      group("g2", "Rendering Mod", [["c3", "Sodium"], ["c4", "%%%"]]),
      group("g3", "", [["c5", ""], ["c6", "Fancy"]]),
    ];
    const out = normaliseFlavors(groups, {}, new Set());
    expect(out.groups.map((entry) => entry.id)).toEqual(["rendering_mod", "rendering_mod_2", "group_3"]);
    expect(out.groups.map((entry) => entry.choices.map((choice) => choice.id))).toEqual([
      ["sodium", "none"],
      ["sodium_2", "rendering_mod_2_2"],
      ["group_3_1", "fancy"],
    ]);
  });

  it("rewrites the selected mods' assignments and drops unknown ids, emptied mods and unselected mods", () => {
    const groups = [group("g1", "Shaders", [["c1", "Iris"], ["c2", "Optifine"]])];
    const assignments = { "a.jar": ["c1", "gone"], "b.jar": ["gone"], "c.jar": ["c2"] };
    const out = normaliseFlavors(groups, assignments, new Set(["a.jar", "b.jar"]));
    expect(out.assignments).toEqual({ "a.jar": ["iris"] });
  });
});

describe("file selection", () => {
  const tree = dir("config", [file("config/a.toml"), dir("config/deep", [file("config/deep/b.toml")]), dir("config/empty", [])]);

  it.each([
    [[], "none"],
    [["config/a.toml"], "some"],
    [["config/a.toml", "config/deep/b.toml"], "all"],
  ] as const)("with %j selected the folder is %s", (selected, state) => {
    expect(selectionState(tree, new Set(selected))).toBe(state);
  });

  it("a folder without files is none; a folder press selects all, and a second deselects all", () => {
    expect(selectionState(dir("x", []), new Set())).toBe("none");
    const some = new Set(["config/a.toml", "other.txt"]);
    const all = toggleFolder(some, tree);
    expect([...all].sort()).toEqual(["config/a.toml", "config/deep/b.toml", "other.txt"]);
    expect([...toggleFolder(all, tree)]).toEqual(["other.txt"]);
  });

  it.each([
    [0, "0 B"],
    [1023, "1023 B"],
    [1024, "1 KB"],
    [1536, "2 KB"],
    [1024 * 1024 - 1, "1024 KB"],
    [1024 * 1024, "1.0 MB"],
    [5.25 * 1024 * 1024, "5.3 MB"],
  ])("formatSize(%d) is %j", (bytes, text) => {
    expect(formatSize(bytes)).toBe(text);
  });

  it("writes megabytes in the page's language", () => {
    expect([formatSize(5.25 * 1024 * 1024, "pt"), formatSize(1536, "pt"), formatSize(1500 * 1024 * 1024, "pt")]).toEqual(["5,3 MB", "2 KB", "1500,0 MB"]);
  });
});

describe("mod modes and flavor edits", () => {
  const base: ContentsState = {
    optional: {},
    groups: [group("g1", "Shaders", [["c1", "Iris"], ["c2", "None"], ["c3", "Other"]])],
    assignments: {},
  };
  const apply = (state: ContentsState, change: Partial<ContentsState>) => ({ ...state, ...change });

  it("moves between Always, Optional and Flavor", () => {
    let state = apply(base, setModMode(base, "m.jar", "optional"));
    expect(state.optional["m.jar"]).toEqual({ default: true, description: "" });
    expect(modMode([], state.optional["m.jar"], false)).toBe("optional");

    // Optional keeps an existing entry as it is.
    state = apply(state, { optional: { "m.jar": { default: false, description: "kept" } } });
    expect(apply(state, setModMode(state, "m.jar", "optional")).optional["m.jar"].description).toBe("kept");

    state = apply(state, setModMode(state, "m.jar", "flavor"));
    expect(state.optional["m.jar"]).toBeUndefined();
    expect(modMode([], undefined, true)).toBe("flavor");
    expect(modMode([], undefined, false)).toBe("always");

    state = apply(state, toggleAssignment(state, "m.jar", "c1"));
    expect(state.assignments["m.jar"]).toEqual(["c1"]);
    expect(modMode(state.assignments["m.jar"], undefined, false)).toBe("flavor");

    state = apply(state, setModMode(state, "m.jar", "always"));
    expect(state.assignments["m.jar"]).toBeUndefined();
    expect(state.optional["m.jar"]).toBeUndefined();
  });

  it("an assignment drops the optional entry, and an emptied list is dropped", () => {
    let state = apply(base, { optional: { "m.jar": { default: true, description: "" } } });
    state = apply(state, toggleAssignment(state, "m.jar", "c1"));
    expect(state.optional).toEqual({});
    state = apply(state, toggleAssignment(state, "m.jar", "c1"));
    expect(state.assignments).toEqual({});
  });

  it("removing a choice or a group clears it from every mod's assignments", () => {
    const state = apply(base, { assignments: { "a.jar": ["c1", "c2"], "b.jar": ["c1"], "c.jar": ["zz"] } });
    expect(removeChoice(state, "g1", "c1").assignments).toEqual({ "a.jar": ["c2"], "c.jar": ["zz"] });
    const gone = removeGroup(state, "g1");
    expect(gone.groups).toEqual([]);
    expect(gone.assignments).toEqual({ "c.jar": ["zz"] });
  });

  it("new groups and choices take ids free among all groups and choices", () => {
    const one = addGroup([]);
    expect(one[0]).toMatchObject({ id: "group_1", side: "both" });
    expect(one[0].choices.map((choice) => [choice.id, choice.default])).toEqual([["choice", true], ["choice_2", false]]);
    const two = addGroup(one);
    expect(two[1].id).toBe("group_2");
    expect(two[1].choices.map((choice) => choice.id)).toEqual(["choice_3", "choice_4"]);
    const three = addChoice(two, "group_1");
    expect(three[0].choices.map((choice) => [choice.id, choice.default])).toEqual([["choice", true], ["choice_2", false], ["choice_5", false]]);
    // A group id taken by an earlier rename is skipped.
    expect(addGroup([{ ...one[0], id: "group_2" }])[1].id).toBe("group_2_2");
  });

  it("a mod row lists the flat choices again under their groups, in the groups' order", () => {
    const flat = flattenChoices([group("g1", "Shaders", [["c1", "Iris"], ["c2", "None"]]), group("g2", "", [["c3", "Big"]])]);
    const grouped = choicesByGroup(flat).map((entry) => [entry.groupId, entry.groupName, entry.entries.map(({ choice }) => choice.id)]);
    expect(grouped).toEqual([
      ["g1", "Shaders", ["c1", "c2"]],
      ["g2", "g2", ["c3"]],
    ]);
    expect(choicesByGroup([])).toEqual([]);
  });
});

describe("previewHtml", () => {
  it.each([
    ["<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"],
    ["<B>bold</B>", "<b>bold</b>"],
    ['<b class="x" onclick="y">t</b>', "<b>t</b>"],
    ["<img src=x onerror=alert(1)>", "&lt;img src=x onerror=alert(1)&gt;"],
    ["a<br/>b<BR >c", "a<br>b<br>c"],
    ["one\ntwo", "one<br>two"],
    ["<ul>\n  <li>x</li>\n</ul>", "<ul><br>  <li>x</li><br></ul>"],
    ["&lt;b&gt; stays", "&amp;lt;b&amp;gt; stays"],
    ['<b title="a>b">t', '<b>b"&gt;t'],
  ])("%j becomes %j", (text, html) => {
    expect(previewHtml(text)).toBe(html);
  });
});
