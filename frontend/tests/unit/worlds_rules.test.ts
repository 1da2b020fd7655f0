import { describe, expect, it } from "vitest";
import type { Instance } from "../../src/api/types";
import type { DatapackRow, WorldRow } from "../../src/api/worlds";
import { translate } from "../../src/i18n";
import { installedDatapack, isLinked, linkedKeys, updateAvailable } from "../../src/views/worlds/datapack_rules";
import {
  cardDifficultyText,
  cardModeText,
  detailDifficultyText,
  detailModeText,
  relativePlayTime,
  seedText,
  visibleWorlds,
  withoutWorldAutoJoin,
} from "../../src/views/worlds/world_rules";
import { instanceOf, partOf } from "./records";

const t = (key: string, vars?: Record<string, string | number>) => translate(key, { locale: "en", vars });
const world = (folder: string, change: Partial<WorldRow> = {}): WorldRow => partOf<WorldRow>({ folder, name: folder, ...change });

describe("the last play", () => {
  const now = Date.UTC(2025, 5, 15, 12, 0, 0);
  const minutes = (count: number) => now - count * 60_000;
  it.each([
    ["never", 0, "Never played"],
    ["absent", undefined, "Never played"],
    ["under a minute", now - 59_000, "Just now"],
    ["one minute", minutes(1), "1m ago"],
    ["59 minutes", minutes(59), "59m ago"],
    ["an hour", minutes(60), "1h ago"],
    ["90 minutes", minutes(90), "1h ago"],
    ["23 hours", minutes(23 * 60 + 59), "23h ago"],
    ["a day", minutes(24 * 60), "1d ago"],
    ["29 days", minutes(29 * 24 * 60 + 5), "29d ago"],
  ])("%s", (_, lastPlayed, expected) => {
    expect(relativePlayTime(lastPlayed, now, t, "en")).toBe(expected);
  });

  it("speaks the page's language, and 45 days ago is the date in it", () => {
    const pt = (key: string, vars?: Record<string, string | number>) => translate(key, { locale: "pt", vars });
    expect(relativePlayTime(minutes(90), now, pt, "pt")).toBe("há 1 h");
    expect(relativePlayTime(now - 59_000, now, pt, "pt")).toBe("Agora mesmo");
    const then = Date.UTC(2025, 4, 1, 12, 0, 0);
    expect(relativePlayTime(then, now, t, "en")).toBe("May 1, 2025");
    expect(relativePlayTime(then, now, pt, "pt")).toBe("01/05/2025");
  });
});

describe("mode and difficulty", () => {
  it.each([
    // game_mode, difficulty, hardcore -> card mode, card difficulty, detail mode, detail difficulty
    [0, 2, false, "Survival", "Normal", "Survival", "Normal"],
    [3, 0, false, "Spectator", "Peaceful", "Spectator", "Peaceful"],
    [7, 9, false, "?", null, "Unknown", "Unknown"],
    [-1, -1, false, null, null, "Unknown", "Unknown"],
    [0, 3, true, "Survival", null, "Survival", "Hardcore"],
  ])("mode %i, difficulty %i, hardcore %s", (game_mode, difficulty, hardcore, cardMode, cardDiff, detailMode, detailDiff) => {
    const row = world("w", { game_mode, difficulty, hardcore });
    expect([cardModeText(row, t), cardDifficultyText(row, t), detailModeText(row, t), detailDifficultyText(row, t)]).toEqual([
      cardMode,
      cardDiff,
      detailMode,
      detailDiff,
    ]);
  });
});

describe("the seed", () => {
  it.each([
    // A double cannot hold this seed: the exact text wins over the decoded number.
    [{ seed: -4172144997902289642, seed_text: "-4172144997902289642" }, "-4172144997902289642"],
    [{ seed: 0, seed_text: "0" }, "0"],
    // An older back end sends no text: the number's own.
    [{ seed: 0 }, "0"],
    [{ seed: 12345 }, "12345"],
    [{ seed: null, seed_text: null }, null],
    [{}, null],
  ])("%j", (change, expected) => {
    expect(seedText(world("w", change))).toBe(expected);
  });
});

describe("filters and order", () => {
  const worlds = [
    world("old", { name: "Old Farm", game_mode: 0, last_played: 100 }),
    world("new", { name: "New Build", game_mode: 1, last_played: 300 }),
    world("star", { name: "Starred Farm", game_mode: 0, last_played: 50, starred: true }),
    world("never", { name: "Never", game_mode: 2 }),
  ];
  const folders = (filters: Partial<Parameters<typeof visibleWorlds>[1]>) =>
    visibleWorlds(worlds, { search: "", mode: "all", starredOnly: false, ...filters }).map((row) => row.folder);

  it.each([
    ["no filter: starred first, then newest play", {}, ["star", "new", "old", "never"]],
    ["search trimmed, either case", { search: "  fARM " }, ["star", "old"]],
    ["game mode as text", { mode: "0" as const }, ["star", "old"]],
    ["a mode no world has", { mode: "3" as const }, []],
    ["starred only", { starredOnly: true }, ["star"]],
  ])("%s", (_, filters, expected) => {
    expect(folders(filters)).toEqual(expected);
  });
});

describe("the quick-play target after a deletion", () => {
  const instance = (auto_join: Instance["auto_join"]): Instance => instanceOf({ id: "i", name: "I", auto_join });
  it.each([
    ["the deleted world", instance({ kind: "world", folder: "Home" }), { id: "i", name: "I", auto_join: null }],
    ["another world", instance({ kind: "world", folder: "Other" }), null],
    ["a server of the same name", instance({ kind: "server", ip: "Home" }), null],
    ["no target", instance(null), null],
  ])("%s", (_, record, expected) => {
    expect(withoutWorldAutoJoin(record, "Home")).toEqual(expected);
  });
});

describe("datapacks", () => {
  const rows: DatapackRow[] = [
    partOf<DatapackRow>({ filename: "manual.zip", name: "manual", enabled: true }),
    partOf<DatapackRow>({ filename: "half.zip", name: "half", enabled: true, source: "modrinth" }),
    partOf<DatapackRow>({ filename: "tree.zip", name: "tree", enabled: true, source: "modrinth", project_id: "abc", version_id: "v1" }),
  ];

  it("is linked only with both a source and a project", () => {
    expect(rows.map(isLinked)).toEqual([false, false, true]);
    expect([...linkedKeys(rows)]).toEqual(["modrinth:abc"]);
    expect(installedDatapack(rows, "modrinth:abc")?.filename).toBe("tree.zip");
    expect(installedDatapack(rows, "curseforge:abc")).toBeNull();
  });

  const versions = [
    { version_id: "v2", version_number: "2", game_versions: [], loaders: [] },
    { version_id: "v1", version_number: "1", game_versions: [], loaders: [] },
  ];
  it.each([
    ["an older version installed", "v1", versions, true],
    ["the newest installed", "v2", versions, false],
    ["nothing installed", null, versions, false],
    ["versions not known yet", "v1", null, false],
    ["no versions", "v1", [], false],
  ])("update available: %s", (_, installed, list, expected) => {
    expect(updateAvailable(installed, list)).toBe(expected);
  });
});
