import { describe, expect, it } from "vitest";
import { canSave, isDeletable, profileToSave, sourceIdOf } from "../../src/views/global_files/global_files_editor_rules";
import {
  globalFilesReducer,
  initialGlobalFilesState,
  type GlobalFilesAction,
  type GlobalFilesState,
} from "../../src/views/global_files/global_files_editor_state";
import { instanceOf } from "./records";

const defaultProfile = { id: "default", name: "Default", paths: ["options.txt"] };
const shaders = { id: "shaders", name: "Shaders", paths: ["shaderpacks", "config/iris.properties"] };
const loaded: GlobalFilesAction = { type: "configLoaded", profiles: [defaultProfile, shaders] };
const stateOf = (fields: Partial<GlobalFilesState>): GlobalFilesState => ({ ...initialGlobalFilesState, loading: false, ...fields });

describe("the global files screen's rules", () => {
  const instances = [instanceOf({ id: "a" }), instanceOf({ id: "b" })];
  it.each([
    // chosen, selected, source
    ["b", "a", "b"],
    ["gone", "a", "a"], // a chosen source deleted meanwhile
    [null, "gone", "a"], // nor the selection there: the first instance
    [null, null, "a"],
  ])("the source chosen %s with %s selected is %s", (chosen, selected, source) => {
    expect(sourceIdOf(chosen, instances, selected)).toBe(source);
  });

  it("has no source without instances", () => {
    expect(sourceIdOf("a", [], "a")).toBeNull();
  });

  it.each([
    ["a name and a source", {}, "a", true],
    ["a save in progress", { saving: true }, "a", false],
    ["no source instance", {}, null, false],
    ["a blank name", { name: "  " }, "a", false],
  ])("saving with %s: %s", (_case, fields, source, allowed) => {
    expect(canSave(stateOf({ name: "Mine", ...fields }), source)).toBe(allowed);
  });

  it.each([
    ["a stored profile", { profileId: "shaders" }, true],
    ["the default profile", { profileId: "default" }, false],
    ["a profile not stored (yet)", { profileId: "fresh" }, false],
    ["a new one being made", { profileId: "shaders", creating: true }, false],
  ])("deleting %s: %s", (_case, fields, allowed) => {
    expect(isDeletable(stateOf({ profiles: [defaultProfile, shaders], ...fields }))).toBe(allowed);
  });

  it.each([
    ["an edited profile keeps its id", { profileId: "shaders", name: " Shaders " }, { id: "shaders", name: "Shaders" }],
    ["a new profile's id is its slug, free among the stored", { creating: true, name: " Shaders! " }, { id: "shaders-2", name: "Shaders!" }],
  ])("%s", (_case, fields, expected) => {
    const state = stateOf({ profiles: [defaultProfile, shaders], paths: ["z.txt", "config"], ...fields });
    expect(profileToSave(state)).toEqual({ ...expected, paths: ["config", "z.txt"] });
  });
});

describe("the global files screen's reducer", () => {
  const run = (actions: GlobalFilesAction[], from = initialGlobalFilesState) => actions.reduce(globalFilesReducer, from);
  const editor = (state: GlobalFilesState) => ({
    profileId: state.profileId,
    creating: state.creating,
    name: state.name,
    paths: state.paths,
    confirmDelete: state.confirmDelete,
  });

  it.each<[string, GlobalFilesAction[], Partial<ReturnType<typeof editor>>]>([
    ["the loaded default profile is edited", [loaded, { type: "loadEnded" }], { profileId: "default", name: "Default", paths: ["options.txt"] }],
    ["choosing a profile edits it", [loaded, { type: "profileChosen", id: "shaders" }], { name: "Shaders", paths: shaders.paths }],
    [
      "choosing the edited profile again keeps the edits",
      [loaded, { type: "nameTyped", name: "Mine" }, { type: "profileChosen", id: "default" }],
      { name: "Mine" },
    ],
    [
      "a reload without the edited profile falls back to the default one",
      [loaded, { type: "profileChosen", id: "shaders" }, { type: "configLoaded", profiles: [defaultProfile] }],
      { profileId: "default", name: "Default" },
    ],
    [
      "a new profile starts empty and a reload keeps its edits",
      [loaded, { type: "deleteAsked", asked: true }, { type: "creatingStarted", name: "New profile" }, { type: "pathToggled", path: "mods" }, loaded],
      { creating: true, name: "New profile", paths: ["mods"], confirmDelete: false },
    ],
    [
      "choosing a profile while making one leaves the new one",
      [loaded, { type: "creatingStarted", name: "New profile" }, { type: "profileChosen", id: "default" }],
      { creating: false, name: "Default", paths: ["options.txt"] },
    ],
    [
      "a saved new profile keeps its edits until the reload holds it",
      [loaded, { type: "creatingStarted", name: "New profile" }, { type: "nameTyped", name: "Pack" }, { type: "saved", id: "pack" }],
      { profileId: "pack", creating: false, name: "Pack", paths: [] },
    ],
    [
      "the question to delete goes when another profile is chosen",
      [loaded, { type: "profileChosen", id: "shaders" }, { type: "deleteAsked", asked: true }, { type: "profileChosen", id: "default" }],
      { confirmDelete: false, name: "Default" },
    ],
    [
      "a failed save keeps the edits",
      [loaded, { type: "pathToggled", path: "config" }, { type: "savingStarted" }, { type: "savingEnded" }],
      { paths: ["options.txt", "config"] },
    ],
    [
      "a deleted profile leaves the default one edited",
      [loaded, { type: "profileChosen", id: "shaders" }, { type: "deleteAsked", asked: true }, { type: "deleted" }],
      { profileId: "default", name: "Default", confirmDelete: false },
    ],
    [
      "a folder replaces the paths below it, and a chip removes its path",
      [loaded, { type: "profileChosen", id: "shaders" }, { type: "pathToggled", path: "config" }, { type: "pathRemoved", path: "shaderpacks" }],
      { paths: ["config"] },
    ],
  ])("%s", (_case, actions, expected) => {
    expect(editor(run(actions))).toMatchObject(expected);
  });
});
