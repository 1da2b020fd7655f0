import { describe, expect, it } from "vitest";
import type { PackwizShare } from "../../src/api/commands.generated";
import {
  canCreateCustom,
  dialogSize,
  dialogWidth,
  firstPackFile,
  isRepoAddress,
  memoryChip,
  packBaseName,
  preselectBranch,
  sharedPackTitle,
} from "../../src/dialogs/add_instance/add_instance_rules";
import { lastCreated } from "../../src/dialogs/add_instance/import_tab";
import { instanceOf, partOf } from "./records";

describe("Custom's create button by picker status", () => {
  it.each([
    ["ok", "1.21.1", false, true],
    ["error", "1.21.1", false, true],
    ["checking", "1.21.1", false, false],
    ["unavailable", "1.21.1", false, false],
    ["ok", "", false, false],
    ["ok", "1.21.1", true, false],
  ] as const)("%s with version %j, busy %s: %s", (status, mc, busy, enabled) => {
    expect(canCreateCustom(mc, status, busy)).toBe(enabled);
  });
});

describe("the dialog's width by tab", () => {
  // A platform tab widens only while the tabs show: a share offer or the import-only dialog keeps the base width.
  it.each([
    ["modrinth", true, false, true, "filters", "min(1040px, 96vw)"],
    ["curseforge", true, true, true, "detail", "min(1100px, 96vw)"],
    ["modrinth", true, false, false, "base", 640],
    ["modrinth", false, true, true, "base", 640],
    ["packwiz", true, true, true, "base", 640],
  ] as const)("%s, tabs %s, detail %s, filters %s: %s", (tab, showTabs, detailOpen, filtersOpen, size, width) => {
    expect(dialogSize(tab, showTabs, detailOpen, filtersOpen)).toBe(size);
    expect(dialogWidth(size)).toBe(width);
  });
});

describe("packwiz addresses", () => {
  it.each([
    ["https://github.com/owner/pack", true],
    ["github.com/owner/pack", true],
    ["https://github.com", false],
    ["https://example.com/pack.toml", false],
    ["https://raw.githubusercontent.com/owner/pack/main/pack.toml", false],
  ])("%s is a repository address: %s", (address, repo) => {
    expect(isRepoAddress(address, "github.com")).toBe(repo);
  });

  const branch = (name: string) => ({ name, pack_url: `https://x/${name}/pack.toml` });
  it.each([
    [["dev", "main", "master"], "main"],
    [["dev", "master"], "master"],
    [["dev", "beta"], "dev"],
    [[], ""],
  ])("branches %j preselect %j", (names, chosen) => {
    expect(preselectBranch(names.map(branch))).toBe(chosen);
  });
});

describe("dropped files", () => {
  const files = (...names: string[]) => names.map((name) => ({ name }));
  it.each([
    [["notes.txt", "pack.zip"], "pack.zip"],
    [["notes.txt"], null],
    [["a.MRPACK", "b.zip"], "a.MRPACK"],
    [["archive.zip.txt"], null],
  ])("%j counts %j", (names, counted) => {
    expect(firstPackFile(files(...names))?.name ?? null).toBe(counted);
  });

  it.each([
    ["/home/me/Downloads/Better Pack 1.2.mrpack", "Better Pack 1.2"],
    ["C:\\packs\\cf.zip", "cf"],
    ["plain", "plain"],
  ])("%s is named %s", (path, name) => {
    expect(packBaseName(path)).toBe(name);
  });
});

describe("the shared pack's title and memory chip", () => {
  it.each([
    [{ pack_url: "https://packs.example.org/a/pack.toml", name: "  Cosy  " }, "Cosy"],
    [{ pack_url: "https://packs.example.org/a/pack.toml", name: "   " }, "packs.example.org"],
    [{ pack_url: "not an address", name: null }, "not an address"],
    [{ pack_url: "" }, null],
  ])("%j is titled %j", (share, title) => {
    expect(sharedPackTitle(partOf<PackwizShare>(share))).toBe(title);
  });

  it.each([
    [null, 4096, "4096 MB"],
    [2048, null, "2048 MB"],
    [2048, 4096, "2048–4096 MB"],
    [null, null, null],
  ])("minimum %j and maximum %j show %j", (min, max, chip) => {
    expect(memoryChip(partOf<PackwizShare>({ pack_url: "x", min_memory_mb: min, max_memory_mb: max }))).toBe(chip);
  });
});

describe("the import's instance to select", () => {
  it("is the last one created", () => {
    expect(lastCreated(["a", "b", "c"].map((id) => instanceOf({ id })))?.id).toBe("c");
    expect(lastCreated([])).toBeNull();
  });
});
