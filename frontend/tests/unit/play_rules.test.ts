import { beforeEach, describe, expect, it } from "vitest";
import type { InstanceProgress, ModpackStatus, PackShare, PackSource } from "../../src/api/types";
import { translate } from "../../src/i18n";
import { splitColumns } from "../../src/views/play/card_columns";
import { columnWidthKey, draggedWidth, shownColumnWidth, storedColumnWidth } from "../../src/views/play/column_width";
import {
  bareVersion,
  failedCount,
  failureSummary,
  feedCards,
  formatPlaytime,
  missingCount,
  newerVersion,
  percentage,
  playChoice,
  stageLabel,
} from "../../src/views/play/play_rules";
import { instanceOf, modStatusOf, offShape, partOf } from "./records";

const t = (key: string, vars?: Record<string, string | number>) => translate(key, { vars });
const progress = (current: number, total: number, stage: InstanceProgress["stage"] = "downloading"): InstanceProgress => ({
  instance_id: "a",
  stage,
  message: "",
  current,
  total,
});

describe("formatPlaytime", () => {
  it.each([
    [undefined, false, "Under a minute"],
    [0, false, "Under a minute"],
    [59, false, "Under a minute"],
    [60, false, "1m"],
    [3599, false, "59m"],
    [3600, false, "1h 0m"],
    [7380, false, "2h 3m"],
    [5400, true, "1.5h"],
    [0, true, "0.0h"],
  ])("%s s (hours mode %s) shows %s", (seconds, hours, text) => {
    expect(formatPlaytime(seconds, hours, t)).toBe(text);
  });

  it("writes hours in the page's language", () => {
    expect(formatPlaytime(5400, true, t, "pt")).toBe("1,5h");
  });
});

describe("percentage", () => {
  it.each([
    [null, null],
    [progress(5, 0), null],
    [progress(1, 3), 33],
    [progress(2, 3), 67],
    [progress(12, 10), 100],
  ])("%o gives %s", (payload, percent) => {
    expect(percentage(payload)).toBe(percent);
  });
});

describe("stageLabel", () => {
  it.each([
    [null, "fabric", "Preparing"],
    [progress(0, 0, "downloading"), "fabric", "Downloading"],
    [progress(0, 0, "installing_loader"), "neo_forge", "Installing NeoForge"],
    [progress(0, 0, "installing_loader"), "fabric", "Installing Fabric"],
    [progress(0, 0, "installing_loader"), "mystery", "Installing mystery"],
    [progress(0, 0, "checking_updates"), "vanilla", "Checking for updates"],
    [offShape<InstanceProgress>({ ...progress(0, 0), stage: "warming_up" }), "vanilla", "warming_up"],
  ])("%o with loader %s reads %s", (payload, loader, text) => {
    expect(stageLabel(payload, loader, t)).toBe(text);
  });
});

describe("the play button's choice and the notices", () => {
  const packwiz = instanceOf({ id: "a", name: "A", pack: partOf<PackSource>({ kind: "packwiz", url: "u" }) });
  const update: ModpackStatus = modStatusOf({ installed_version: "1", update_available: true });
  const base = { instance: packwiz, modStatus: update, locked: true, notInstalled: false, running: false, busy: false, pending: false };

  it.each([
    ["locked with an update", {}, { updateAvailable: true, offerUpdate: true, diverged: false }],
    ["unlocked: lock hint and PLAY", { locked: false }, { updateAvailable: true, offerUpdate: false, diverged: false }],
    [
      "shared: diverged and PLAY",
      { instance: { ...packwiz, share: offShape<PackShare>({ repo: "r" }) } },
      { updateAvailable: true, offerUpdate: false, diverged: true },
    ],
    [
      "shared and pending without update",
      { instance: { ...packwiz, share: offShape<PackShare>({ repo: "r" }) }, modStatus: modStatusOf({ update_available: false }), pending: true },
      { updateAvailable: false, offerUpdate: false, diverged: true },
    ],
    ["not installed", { notInstalled: true }, { updateAvailable: false, offerUpdate: false, diverged: false }],
    ["running", { running: true }, { updateAvailable: false, offerUpdate: false, diverged: false }],
    [
      "running and shared with pending changes",
      { running: true, instance: { ...packwiz, share: offShape<PackShare>({ repo: "r" }) }, pending: true },
      { updateAvailable: false, offerUpdate: false, diverged: false },
    ],
    [
      "busy and shared",
      { busy: true, instance: { ...packwiz, share: offShape<PackShare>({ repo: "r" }) }, pending: true },
      { updateAvailable: false, offerUpdate: false, diverged: false },
    ],
  ])("%s", (_, change, expected) => {
    expect(playChoice({ ...base, ...change })).toEqual(expected);
  });
});

describe("feed cards", () => {
  const feeds = instanceOf({
    id: "f",
    name: "F",
    featured: true,
    show_news: true,
    news_url: "https://n",
    show_playercount: true,
    playercount_url: "play.example",
  });
  it.each([
    [feeds, true, { server: true, news: true }],
    [feeds, false, { server: false, news: false }],
    [{ ...feeds, featured: false }, false, { server: true, news: true }],
    [{ ...feeds, news_url: "", show_playercount: false }, true, { server: false, news: false }],
  ])("%#", (instance, featuredEnabled, expected) => {
    expect(feedCards(instance, featuredEnabled)).toEqual(expected);
  });
});

describe("the failure summary", () => {
  it("groups by reason in order of first appearance, naming a file by its last segment", () => {
    const status: ModpackStatus = modStatusOf({
      complete: false,
      failed: ["mods/a.jar", "mods/b.jar", "mods/c.jar"],
      failures: [
        { path: "mods/a.jar", reason: "HTTP 404" },
        { path: "config/", reason: "timeout" },
        { path: "mods/b.jar", reason: "HTTP 404" },
        { path: "mods/c.jar", reason: "HTTP 404" },
      ],
    });
    expect(failureSummary(status, t)).toBe(
      ["4 files of this pack are missing", "• 3× HTTP 404", "   a.jar +2", "• 1× timeout", "   config/"].join("\n"),
    );
  });

  it("puts failed paths without reasons under unknown error", () => {
    expect(failureSummary(modStatusOf({ failed: ["x/y.zip", "z.jar"], failures: [] }), t)).toBe(
      "2 files of this pack are missing\n• 2× unknown error\n   y.zip +1",
    );
  });

  it("says the reasons of known forms in plain words, in the page's language", () => {
    const status: ModpackStatus = modStatusOf({
      complete: false,
      failed: ["mods/a.jar", "mods/b.jar", "mods/c.jar"],
      failures: [
        { path: "mods/a.jar", reason: "network error: download -> 404 Not Found" },
        { path: "mods/b.jar", reason: "hash mismatch (corrupt download)" },
        { path: "mods/c.jar", reason: "could not write to disk: i/o error on mods/c.jar: No space left on device" },
      ],
    });
    const pt = (key: string, vars?: Record<string, string | number>) => translate(key, { locale: "pt", vars });
    expect(failureSummary(status, pt).split("\n")).toEqual([
      "Faltam 3 ficheiros deste pack",
      "• 1× o servidor respondeu 404",
      "   a.jar",
      "• 1× o ficheiro não corresponde à sua soma de verificação",
      "   b.jar",
      "• 1× could not write to disk: i/o error on mods/c.jar: No space left on device",
      "   c.jar",
    ]);
    expect(failureSummary(modStatusOf({ complete: false, failed: ["mods/a.jar"], failures: [{ path: "mods/a.jar", reason: "x" }] }), pt).split("\n")[0]).toBe(
      "Falta 1 ficheiro deste pack",
    );
  });

  it.each([
    [{ complete: false, failed: ["a", "b"] }, 2],
    [{ complete: true, failed: ["a"] }, 0],
    [{ complete: false, failed: [] }, 0],
    [null, 0],
  ])("the failed-files button counts %o as %s", (status, count) => {
    expect(failedCount(status && modStatusOf(status))).toBe(count);
  });
});

describe("a newer version or missing files", () => {
  const failed = { complete: false, failed: ["mods/a.jar", "mods/b.jar"] };
  it.each<[string, Partial<ModpackStatus> | null, boolean, number]>([
    ["a Modrinth pack whose files failed: the recorded version is the latest", { installed_version: "v1", latest_version: "v1", update_available: true, ...failed }, false, 2],
    ["a packwiz pack of the same version whose files failed", { installed_version: "1.0", latest_version: "1.0", update_available: true, ...failed }, false, 2],
    ["a packwiz pack with a newer version: the update, no missing files", { installed_version: "1.0", latest_version: "1.1", update_available: true, ...failed }, true, 0],
    ["a newer version whose status names no latest version", { installed_version: "1.0", update_available: true }, true, 0],
    ["never installed", { installed_version: null, latest_version: "1.0", update_available: true, complete: false, failed: [] }, true, 0],
    ["complete and up to date", { installed_version: "1.0", latest_version: "1.0", update_available: false, complete: true, failed: [] }, false, 0],
    ["incomplete without failed files", { installed_version: "v1", latest_version: "v1", update_available: true, complete: false, failed: [] }, false, 0],
    ["no status", null, false, 0],
  ])("%s", (_, status, newer, missing) => {
    expect(newerVersion(status && modStatusOf(status))).toBe(newer);
    expect(missingCount(status && modStatusOf(status))).toBe(missing);
  });

  it.each([
    ["v1.2.0", "1.2.0"],
    ["V2", "2"],
    ["1.2.0", "1.2.0"],
    ["vanilla-1", "vanilla-1"],
    ["vv1", "vv1"],
  ])("the version %s reads %s after the texts' own v", (version, shown) => {
    expect(bareVersion(version)).toBe(shown);
  });
});

describe("the card column's width", () => {
  beforeEach(() => localStorage.clear());

  it.each([
    ["239", false, 248],
    ["561", true, 300],
    ["abc", false, 248],
    ["240", false, 240],
    ["560", true, 560],
    ["333", false, 333],
  ])("stored %s with pins %s shows %s", (stored, pinned, width) => {
    localStorage.setItem(columnWidthKey, stored);
    expect(shownColumnWidth(storedColumnWidth(), pinned)).toBe(width);
  });

  it("widens when dragged left and stays within 240 to 560", () => {
    expect(draggedWidth(300, 500, 450)).toBe(350);
    expect(draggedWidth(300, 500, 0)).toBe(560);
    expect(draggedWidth(300, 500, 900)).toBe(240);
  });
});

describe("CardColumns", () => {
  it("sends even places left and odd places right", () => {
    expect(splitColumns(["quick", "server", "news", "share", "details"])).toEqual([
      ["quick", "news", "details"],
      ["server", "share"],
    ]);
  });
});
