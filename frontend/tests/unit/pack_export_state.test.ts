import { describe, expect, it } from "vitest";
import { exportReducer, initialExportState, type ExportAction, type ExportDialogState } from "../../src/dialogs/pack_export/pack_export_state";
import { tree } from "./pack_export_fixture";
import { exportConfigOf } from "./records";


const saved = exportConfigOf({ id: "cfg1", name: "Server pack", format: "packwiz", pack_name: "Saved", unsup: true, sign: true });
const groups = [{ id: "g1", name: "Renderer", description: "", side: "both", choices: [] }];

const run = (actions: ExportAction[], from: ExportDialogState = initialExportState("My Pack")) => actions.reduce(exportReducer, from);
const packwizSigned = run([{ type: "opened", config: saved }]);

describe("exportReducer", () => {
  it.each<[string, ExportAction[], ExportDialogState, Partial<ExportDialogState>]>([
    ["walking forwards then back", [{ type: "goTo", step: 2 }, { type: "goTo", step: 1 }], initialExportState("P"), { step: 1, forwards: false }],
    ["a saved setup opens on the details, clean", [{ type: "opened", config: saved }], initialExportState("P"), { step: 1, forwards: true }],
    ["a new setup goes back to the format step", [{ type: "goTo", step: 2 }, { type: "startedNew", defaultName: "P", tree: null }], initialExportState("P"), { step: 0, forwards: false }],
    ["a panel opens alone", [{ type: "panel", panel: "mods", open: true }], initialExportState("P"), { panels: { flavors: true, mods: true, files: true } }],
    ["the layer shows and goes", [{ type: "layer", layer: { kind: "discard" } }, { type: "layer", layer: null }], initialExportState("P"), { layer: null }],
  ])("%s", (_name, actions, from, expected) => {
    expect(run(actions, from)).toMatchObject(expected);
  });

  it("an edit marks the setup dirty, whether a value or a function of the setup", () => {
    const edited = run([{ type: "edit", change: { author: "Alex" } }, { type: "edit", change: (current) => ({ version: `${current.author}-2` }) }]);
    expect(edited.setup).toMatchObject({ author: "Alex", version: "Alex-2", dirty: true });
  });

  it("the first tree brings its default selection without marking the setup dirty", () => {
    const loaded = run([{ type: "treeLoaded", tree }]);
    expect(loaded.setup.dirty).toBe(false);
  });

  it.each<[string, ExportAction, string | null]>([
    ["the same format changes nothing", { type: "formatChosen", format: "packwiz" }, null],
    ["leaving packwiz with signing asks first", { type: "formatChosen", format: "modrinth" }, "switch"],
    ["turning unsup off with signing asks first", { type: "unsupSwitched", on: false }, "switch"],
  ])("%s", (_name, action, layer) => {
    const next = exportReducer(packwizSigned, action);
    expect(next.layer?.kind ?? null).toBe(layer);
    expect(next.setup).toBe(packwizSigned.setup);
  });

  it("a confirmed switch applies the change it waited on and closes the layer", () => {
    const confirmed = run([{ type: "formatChosen", format: "modrinth" }, { type: "switchConfirmed" }], packwizSigned);
    expect(confirmed.layer).toBeNull();
    expect(confirmed.setup).toMatchObject({ format: "modrinth", unsup: false, sign: false, dirty: true });
    const unsupOff = run([{ type: "edit", change: { groups: groups as never } }, { type: "unsupSwitched", on: false }, { type: "switchConfirmed" }], packwizSigned);
    expect(unsupOff.setup).toMatchObject({ format: "packwiz", unsup: false, groups: [] });
  });

  it("a switch that removes nothing applies at once", () => {
    const plain = run([{ type: "formatChosen", format: "curseforge" }]);
    expect(plain.layer).toBeNull();
    expect(plain.setup.format).toBe("curseforge");
    expect(run([{ type: "unsupSwitched", on: true }]).setup).toMatchObject({ unsup: true, dirty: true });
  });

  it("saving holds the stored configuration; deleting forgets it only when it is the one open", () => {
    const stored = run([{ type: "edit", change: { author: "A" } }, { type: "saved", config: { id: "c9", name: "Mine" } }]);
    expect(stored.setup).toMatchObject({ config: { id: "c9", name: "Mine" }, dirty: false });
    expect(exportReducer(stored, { type: "removed", id: "other" })).toBe(stored);
    expect(exportReducer(stored, { type: "removed", id: "c9" }).setup.config).toBeNull();
  });
});
