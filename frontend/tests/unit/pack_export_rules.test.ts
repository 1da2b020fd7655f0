import { describe, expect, it } from "vitest";
import { initialSetup } from "../../src/dialogs/pack_export/export_setup";
import { closeChoice, curseforgeSelected } from "../../src/dialogs/pack_export/pack_export_rules";
import { tree } from "./pack_export_fixture";


describe("closeChoice", () => {
  it.each([
    [true, true, "stay"],
    [true, false, "stay"],
    [false, true, "confirm"],
    [false, false, "close"],
  ] as const)("exporting %s, dirty %s: %s", (exporting, dirty, choice) => {
    expect(closeChoice(exporting, dirty)).toBe(choice);
  });
});

describe("curseforgeSelected", () => {
  it("counts only a CurseForge mod that is selected", () => {
    const setup = initialSetup("P");
    expect(curseforgeSelected(null, setup)).toBe(false);
    expect(curseforgeSelected(tree, { ...setup, mods: new Set(["mods/b.jar"]) })).toBe(false);
    expect(curseforgeSelected(tree, { ...setup, mods: new Set(["mods/a.jar"]) })).toBe(true);
  });
});
