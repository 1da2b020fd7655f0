import { describe, expect, it } from "vitest";
import { fileSrc } from "../../src/api";
import type { AccountPresets, ProfileLook } from "../../src/views/skin/skin_data";
import type { Seed } from "../../src/views/skin/skin_files";
import { addSkinSeed, editorKey, skinExport, skinLook } from "../../src/views/skin/skin_library_rules";
import {
  initialSkinLibrary,
  skinLibraryReducer,
  type SkinLibraryAction,
  type SkinLibraryState,
} from "../../src/views/skin/skin_library_state";

const steve = { id: "s1", name: "Steve", file: "/skins/s1.png", model: "classic" as const, cape_id: null };
const alex = { id: "s2", name: "Alex", file: "/skins/s2.png", model: "slim" as const, cape_id: "c2" };
const library = (selected: string | null): AccountPresets => ({ skins: [steve, alex], selected });
const profile: ProfileLook = {
  id: "p",
  name: "Alex",
  skin_url: "http://textures.example/own",
  model: "slim",
  capes: [
    { id: "c1", name: "Active", url: "http://textures.example/c1", active: true },
    { id: "c2", name: "Other", url: "http://textures.example/c2", active: false },
  ],
};
const bare: ProfileLook = { ...profile, name: "", skin_url: null, capes: [] };

describe("the skin library's rules", () => {
  it.each([
    ["the selected preset", library("s2"), profile, { texture: fileSrc(alex.file), model: "slim", cape: "http://textures.example/c2" }],
    ["a preset without a cape shows none", library("s1"), profile, { texture: fileSrc(steve.file), model: "classic", cape: null }],
    ["the account's own look without a selection", library(null), profile, { texture: profile.skin_url, model: "slim", cape: "http://textures.example/c1" }],
    ["a selection the library lacks", library("gone"), profile, { texture: profile.skin_url, shown: null }],
    ["nothing loaded yet", null, null, { texture: null, model: "classic", cape: null, presets: [] }],
  ])("shows %s", (_case, skins, account, expected) => {
    expect(skinLook(skins, account, "user")).toMatchObject(expected);
  });

  it.each([
    [profile, "alex_user", "Alex"],
    [bare, "alex_user", "alex_user"],
    [bare, null, "Player"],
  ])("names the player from the profile, else the account", (account, username, name) => {
    expect(skinLook(null, account, username).displayName).toBe(name);
  });

  it.each<[string, AccountPresets, ProfileLook, Partial<Seed> | null]>([
    [
      "seeds Add skin from the selected preset under a free name",
      library("s2"),
      profile,
      { name: "Alex (2)", model: "slim", capeId: "c2", preview: fileSrc(alex.file), texture: { url: profile.skin_url! } },
    ],
    ["takes the active cape without a selection", library(null), profile, { capeId: "c1", preview: profile.skin_url }],
    ["picks files without a skin address", library("s1"), bare, null],
  ])("%s", (_case, skins, account, seed) => {
    const made = addSkinSeed(skinLook(skins, account, "user"), account);
    if (seed === null) expect(made).toBeNull();
    else expect(made).toMatchObject(seed);
  });

  it.each([
    [library("s1"), profile, { source: steve.file, name: "Steve" }],
    [library(null), profile, { source: profile.skin_url, name: "Alex-skin" }],
    [library(null), bare, null],
  ])("exports the shown skin: %#", (skins, account, request) => {
    expect(skinExport(skinLook(skins, account, "user"), account)).toEqual(request);
  });

  it("keys the editor per preset, and per upload in turn", () => {
    const seed = { name: "a", model: "classic" as const, capeId: null, preview: null, texture: { url: "u" } };
    expect(editorKey({ kind: "edit", preset: steve }, 2)).toBe("edit:s1");
    expect(editorKey({ kind: "new", seed }, 2)).not.toBe(editorKey({ kind: "new", seed }, 1));
  });
});

describe("the skin library's reducer", () => {
  const seed = (name: string): Seed => ({ name, model: "classic", capeId: null, preview: null, texture: { data: new Uint8Array() } });
  const start = initialSkinLibrary({ library: library("s1"), profile: null });
  const run = (actions: SkinLibraryAction[]) => actions.reduce(skinLibraryReducer, start);
  const editing = (state: SkinLibraryState) =>
    state.editor === null ? null : state.editor.kind === "edit" ? `edit ${state.editor.preset.id}` : state.editor.seed.name;

  it.each<[string, SkinLibraryAction[], string | null, number]>([
    ["uploads open one at a time", [{ type: "seedsOpened", seeds: [seed("a"), seed("b"), seed("c")] }], "a", 2],
    ["closing opens the next upload", [{ type: "seedsOpened", seeds: [seed("a"), seed("b")] }, { type: "editorClosed" }], "b", 0],
    ["closing the last leaves none", [{ type: "seedsOpened", seeds: [seed("a")] }, { type: "editorClosed" }], null, 0],
    ["no uploads change nothing", [{ type: "presetOpened", preset: alex }, { type: "seedsOpened", seeds: [] }], "edit s2", 0],
    [
      "a default skin drops the waiting uploads",
      [{ type: "seedsOpened", seeds: [seed("a"), seed("b")] }, { type: "queueCleared" }, { type: "seedOpened", seed: seed("Steve") }, { type: "editorClosed" }],
      null,
      0,
    ],
  ])("%s", (_case, actions, shown, waiting) => {
    const state = run(actions);
    expect(editing(state)).toBe(shown);
    expect(state.queue).toHaveLength(waiting);
  });

  it.each<[string, SkinLibraryAction[], Partial<SkinLibraryState>]>([
    ["starts from the account's earlier answers", [], { library: library("s1"), presetsOpen: true, busy: false, error: null }],
    ["applying selects the preset", [{ type: "applied", id: "s2" }], { library: library("s2") }],
    ["a reload replaces the library", [{ type: "applied", id: "s2" }, { type: "libraryLoaded", library: library("s1") }], { library: library("s1") }],
    ["the presets fold and unfold", [{ type: "presetsToggled" }, { type: "presetsToggled" }, { type: "presetsToggled" }], { presetsOpen: false }],
    [
      "each default section folds on its own",
      [{ type: "sectionToggled", index: 0 }, { type: "sectionToggled", index: 2 }, { type: "sectionToggled", index: 0 }],
      { collapsed: new Set([2]) },
    ],
  ])("%s", (_case, actions, expected) => {
    expect(run(actions)).toMatchObject(expected);
  });

  it("applying before the library loaded leaves it unloaded", () => {
    const empty = initialSkinLibrary({ library: null, profile: null });
    expect(skinLibraryReducer(empty, { type: "applied", id: "s2" }).library).toBeNull();
  });
});
