import { describe, expect, it } from "vitest";
import type { FlavorChoice, FlavorGroup } from "../../src/api/commands.generated";
import { chosenIds, readFlavorGroups, startSelection, type PickerGroup } from "../../src/components/flavor_picker";
import { isSwitchGroup, sideBadge, sortedGroups } from "../../src/components/flavor_picker/flavor_rules";

const group = (id: string, choices: [string, boolean?][], name = id): PickerGroup => ({
  id,
  name,
  choices: choices.map(([choice, isDefault]) => ({ id: choice, name: choice, default: isDefault === true })),
});

const shaders = group("shaders", [["shaders_off"], ["shaders_on", true]]);
const map = group("map", [["journey"], ["xaero", true], ["none"]]);
const plain = group("plain", [["first"], ["second"]]);
const empty = group("empty", []);

describe("the start selection", () => {
  it.each<[string, PickerGroup[], string[], Record<string, string>]>([
    ["defaults without a preset", [shaders, map], [], { shaders: "shaders_on", map: "xaero" }],
    ["the first choice without a default", [plain], [], { plain: "first" }],
    ["a preset over the default", [shaders, map], ["journey", "shaders_off"], { shaders: "shaders_off", map: "journey" }],
    ["a preset id of no group is ignored", [map], ["gone"], { map: "xaero" }],
    ["the first preset choice of a group in the group's order", [map], ["none", "journey"], { map: "journey" }],
    ["a group without choices holds the empty text", [empty, plain], [], { empty: "", plain: "first" }],
  ])("%s", (_case, groups, preset, selection) => {
    expect(startSelection(groups, preset)).toEqual(selection);
  });
});

describe("shown order and confirmed order", () => {
  const beta = group("b", [["b1"]], "beta");
  const alpha = group("a", [["a1"]], "Alpha");
  const gamma = group("g", [["g1"]], "gamma");

  it("shows groups by name in lower case, and confirms them in the given order without empty ones", () => {
    const given = [beta, empty, gamma, alpha];
    expect(sortedGroups(given).map((entry) => entry.name)).toEqual(["Alpha", "beta", "empty", "gamma"]);
    expect(chosenIds(given, startSelection(given))).toEqual(["b1", "g1", "a1"]);
    // The given list itself is not reordered.
    expect(given.map((entry) => entry.id)).toEqual(["b", "empty", "g", "a"]);
  });
});

describe("group kinds", () => {
  it.each<[string, PickerGroup, boolean]>([
    ["exactly _on and _off", shaders, true],
    ["the same two in the other order", group("fog", [["fog_on"], ["fog_off"]]), true],
    ["the same two plus a third", group("fog", [["fog_on"], ["fog_off"], ["fog_auto"]]), false],
    ["two choices of another group's ids", group("fog", [["mist_on"], ["mist_off"]]), false],
    ["no choices", empty, false],
  ])("%s: a switch is %s", (_case, entry, isSwitch) => {
    expect(isSwitchGroup(entry)).toBe(isSwitch);
  });

  it.each([
    [undefined, null],
    ["both", null],
    ["client", "client"],
  ])("side %s shows the badge %s", (side, badge) => {
    expect(sideBadge(side)).toBe(badge);
  });
});

describe("reading the back end's groups", () => {
  it("drops groups and choices without an id, naming the others by id when unnamed", () => {
    const choice = (id: string, name: string, isDefault: boolean): FlavorChoice => ({ id, name, description: null, default: isDefault });
    const answer: FlavorGroup[] = [
      { id: "g", name: "", description: "**Pick**", side: "client", choices: [choice("c", "", true), choice("", "no id", false)] },
      { id: "", name: "no id", description: null, side: "both", choices: [] },
      { id: "bare", name: "Bare", description: null, side: "both", choices: [] },
    ];
    expect(readFlavorGroups(answer)).toEqual([
      { id: "g", name: "g", description: "**Pick**", side: "client", choices: [{ id: "c", name: "c", description: undefined, default: true }] },
      { id: "bare", name: "Bare", description: undefined, side: "both", choices: [] },
    ]);
  });
});
