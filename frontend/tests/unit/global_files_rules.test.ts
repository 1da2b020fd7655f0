import { describe, expect, it } from "vitest";
import { translate } from "../../src/i18n";
import {
  isCovered,
  isPartial,
  newProfileId,
  resultText,
  togglePath,
} from "../../src/views/global_files/global_files_rules";

describe("covered and partial paths", () => {
  const selected = new Set(["config", "saves/World"]);
  it.each([
    // path, covered, partial
    ["config", true, false],
    ["config/a.toml", true, false],
    ["config/sub/b.json", true, false],
    ["configs", false, false], // a shared prefix is not an ancestor
    ["saves", false, true],
    ["saves/World/level.dat", true, false],
    ["saves/Other", false, false],
    ["options.txt", false, false],
  ])("%s", (path, covered, partial) => {
    expect(isCovered(path, selected)).toBe(covered);
    expect(isPartial(path, selected)).toBe(partial);
  });
});

describe("togglePath", () => {
  it.each([
    ["adds a path", [], "options.txt", ["options.txt"]],
    ["removes a selected path", ["options.txt", "config"], "options.txt", ["config"]],
    ["leaves a file under a selected folder alone", ["config"], "config/a.toml", ["config"]],
    ["replaces what is selected below a folder", ["config/a.toml", "config/x/y", "options.txt"], "config", ["options.txt", "config"]],
    ["does not take a sibling with the same prefix", ["configs/a"], "config", ["configs/a", "config"]],
  ])("%s", (_name, before, path, after) => {
    expect(togglePath(before, path)).toEqual(after);
  });

  it("never holds a path with its ancestor, whatever the order of clicks", () => {
    const folderFirst = togglePath(togglePath([], "config"), "config/a.toml");
    const fileFirst = togglePath(togglePath([], "config/a.toml"), "config");
    expect(folderFirst).toEqual(["config"]);
    expect(fileFirst).toEqual(["config"]);
  });
});

describe("newProfileId", () => {
  it.each([
    ["My Pack!", [], "my-pack"],
    ["My Pack!", ["default", "my-pack"], "my-pack-2"],
    ["My Pack!", ["my-pack", "my-pack-2"], "my-pack-3"],
    ["  --Shaders & Packs 2--  ", [], "shaders-packs-2"],
    ["!!!", [], "profile"],
    ["***", ["profile"], "profile-2"],
  ])("%j among %j gives %s", (name, existing, id) => {
    expect(newProfileId(name, existing)).toBe(id);
  });
});

describe("records", () => {
  it.each([
    [["a", "b"], "Global files updated; 2 replaced local items were backed up"],
    [[], "Global files updated"],
  ])("the result toast of backups %j", (backups, text) => {
    expect(resultText((key, vars) => translate(key, { locale: "en", vars }), { linked: 1, detached: 0, backups })).toBe(text);
  });
});
