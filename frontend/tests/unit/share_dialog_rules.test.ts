import { describe, expect, it } from "vitest";
import { translate } from "../../src/i18n";
import { isExpiredKeyText } from "../../src/dialogs/share/expired_key";
import { progressBar, stageText } from "../../src/dialogs/share/publish_progress";
import {
  emptyParams,
  jvmArgsOf,
  newsByAddress,
  paramsChanged,
  withJvmLines,
  withMemory,
  withNews,
  withText,
  writeNews,
} from "../../src/dialogs/share/share_params";
import {
  diffCounts,
  diffOf,
  orderedDiff,
  publishFailure,
  reloadAfterPublish,
  shownTab,
  startableText,
  storedDiffOf,
  syncEnding,
  tabLoads,
} from "../../src/dialogs/share/share_dialog_rules";
import type { DiffEntry } from "../../src/dialogs/share/share_dialog_state";
import {
  editorStart,
  initialSelectionOf,
  selectionOf,
  shareConfigPayload,
  withTree,
  type ShareSelection,
} from "../../src/dialogs/share/share_selection";
import { exportConfigOf, shareOf } from "./records";

const t = (key: string, vars?: Record<string, string | number>) => translate(key, { locale: "en", vars });

describe("expired-key failures", () => {
  it.each([
    ["HTTP 401 from the host", true],
    ["status 401", true],
    ["request id 14015 failed", false],
    ["Bad credentials", true],
    ["401 Unauthorized", true],
    ["invalid_token", true],
    ["Invalid-Token supplied", true],
    ["invalid token", true],
    ["token is expired", true],
    ["Token expired", true],
    ["token revoked", true],
    ["This API requires authentication", true],
    ["repository name already exists", false],
    ["network unreachable", false],
  ])("%s → %s", (text, expired) => {
    expect(isExpiredKeyText(text)).toBe(expired);
  });
});

describe("publish progress", () => {
  const event = (stage: string, done = 0, total = 0) => ({ stage, file: "", done_bytes: done, total_bytes: total });

  it.each([
    [null, "Connecting to GitHub…"],
    [event("writing"), "Preparing files…"],
    [event("commit"), "Creating commit…"],
    [event("ref"), "Pushing to GitHub…"],
    [event("upload"), "Connecting to GitHub…"],
    [event("tree"), "Connecting to GitHub…"],
  ])("stage %j reads %s", (progress, text) => {
    expect(stageText(t, progress)).toBe(text);
  });

  it.each([
    ["before the first event", null, { fraction: 0, pulse: false, sizes: null }],
    ["bytes of an upload", event("upload", 512, 2048), { fraction: 0.25, pulse: false, sizes: "512 B / 2 KB" }],
    ["megabytes at the start", event("start", 1536 * 1024, 3 * 1024 * 1024), { fraction: 0.5, pulse: false, sizes: "1.5 MB / 3.0 MB" }],
    ["no total yet", event("upload", 100, 0), { fraction: 0, pulse: false, sizes: null }],
    ["a stage without bytes", event("commit", 5, 10), { fraction: 1, pulse: true, sizes: null }],
  ])("%s", (_, progress, bar) => {
    expect(progressBar(progress)).toEqual(bar);
  });
});

describe("the difference list", () => {
  it("orders added, then modified, then removed, each by path, and counts them", () => {
    const entries: DiffEntry[] = [
      { path: "mods/z.jar", status: "removed" },
      { path: "config/b.toml", status: "modified" },
      { path: "mods/b.jar", status: "added" },
      { path: "config/a.toml", status: "removed" },
      { path: "mods/a.jar", status: "added" },
      { path: "__pack_settings__", status: "modified" },
    ];
    expect(orderedDiff(entries).map((entry) => `${entry.status} ${entry.path}`)).toEqual([
      "added mods/a.jar",
      "added mods/b.jar",
      "modified __pack_settings__",
      "modified config/b.toml",
      "removed config/a.toml",
      "removed mods/z.jar",
    ]);
    expect(diffCounts(entries)).toEqual({ added: 2, modified: 2, removed: 2 });
  });

  it("keeps only the known kinds, and of a stored list only well-formed changed files", () => {
    expect(diffOf([{ path: "a", status: "added" }, { path: "b", status: "renamed" }])).toEqual([{ path: "a", status: "added" }]);
    expect(storedDiffOf([{ path: "a", status: "removed" }, { path: 3, status: "added" }, null, "x", { path: "c", status: "copied" }])).toEqual([
      { path: "a", status: "removed" },
    ]);
    expect(storedDiffOf({ path: "a", status: "added" })).toEqual([]);
  });
});

describe("the shared pack's settings form", () => {
  it("stores null for an emptied text or number field and keeps typed text as typed", () => {
    const filled = withMemory(withText(emptyParams, "author", "Alex "), "min_memory_mb", 2048);
    expect(filled).toMatchObject({ author: "Alex ", min_memory_mb: 2048 });
    expect(withText(filled, "author", "").author).toBeNull();
    expect(withMemory(filled, "min_memory_mb", null).min_memory_mb).toBeNull();
  });

  it("reads Java arguments one per line, trimmed, without blank lines", () => {
    expect(jvmArgsOf("  -Xss2m \n\n   \n-XX:+UseG1GC\t\n")).toEqual(["-Xss2m", "-XX:+UseG1GC"]);
    expect(withJvmLines(emptyParams, "\n").jvm_args).toEqual([]);
  });

  it("switches news between an address and a written post", () => {
    const byAddress = withText(emptyParams, "news_url", "https://example.org/news.json");
    const written = writeNews(byAddress);
    expect(written).toMatchObject({ news: { title: "", body: "" }, news_url: null });
    expect(withNews(written, { title: "Update" }).news).toEqual({ title: "Update", body: "" });
    expect(newsByAddress(written).news).toBeNull();
  });

  it("counts as changed only when it differs from the saved settings", () => {
    expect(paramsChanged({ ...emptyParams }, emptyParams)).toBe(false);
    expect(paramsChanged(withMemory(emptyParams, "max_memory_mb", 4096), emptyParams)).toBe(true);
  });
});

const mod = (path: string, enabled = true, source = "modrinth") => ({
  path,
  name: path,
  filename: path,
  category: "mods",
  side: "both",
  source,
  project_id: null,
  version_id: null,
  enabled,
});
const file = (rel_path: string, default_selected: boolean) => ({ rel_path, name: rel_path, is_dir: false, size: 1, default_selected, children: [] });

const selection = (change: Partial<ShareSelection>): ShareSelection => ({
  mods: [],
  files: [],
  known_mods: [],
  optional: {},
  flavor_groups: [],
  flavor_assignments: {},
  unsup: false,
  sign: false,
  sign_format: "signify",
  ...change,
});

describe("the content selection", () => {
  const tree = { mods: [mod("mods/a.jar"), mod("mods/b.jar", false), mod("mods/new.jar", false)], files: [file("options.txt", true), file("x.txt", false)] };

  it("without an earlier share picks the enabled mods and default files, with flavors on", () => {
    const state = withTree(editorStart(null), tree, true, false);
    expect(selectionOf(state)).toMatchObject({
      mods: ["mods/a.jar"],
      files: ["options.txt"],
      known_mods: ["mods/a.jar", "mods/b.jar", "mods/new.jar"],
      unsup: true,
    });
  });

  it.each([
    ["a mod installed after the last share is selected", ["mods/a.jar", "mods/b.jar"], ["mods/a.jar", "mods/new.jar"]],
    ["no seen list counts every current mod as seen", [], ["mods/a.jar"]],
  ])("%s", (_, known, selected) => {
    const start = editorStart(selection({ mods: ["mods/a.jar"], known_mods: known }));
    const state = withTree(start, tree, true, true);
    expect(selectionOf(state).mods).toEqual(selected);
    expect([...state.known].sort()).toEqual(["mods/a.jar", "mods/b.jar", "mods/new.jar"]);
  });

  it("a refresh adds mods not seen yet and leaves deselected ones alone", () => {
    const first = withTree(editorStart(null), tree, true, false);
    const later = withTree(first, { ...tree, mods: [...tree.mods, mod("mods/c.jar", false)] }, false, false);
    expect(selectionOf(later).mods).toEqual(["mods/a.jar", "mods/c.jar"]);
  });

  it("sends an assigned optional mod as optional only while flavors are off", () => {
    const groups = [{ id: "g", name: "Shaders", description: "", side: "both", choices: [{ id: "c", name: "Iris", description: "", default: true }] }];
    const held = selection({
      mods: ["mods/a.jar", "mods/b.jar"],
      known_mods: ["mods/a.jar", "mods/b.jar", "mods/new.jar"],
      optional: { "mods/a.jar": { default: true, description: "" }, "mods/b.jar": { default: false, description: "x" } },
      flavor_groups: groups,
      flavor_assignments: { "mods/a.jar": ["c"] },
      sign: true,
    });
    const on = selectionOf(withTree(editorStart({ ...held, unsup: true }), tree, true, true));
    expect(Object.keys(on.optional)).toEqual(["mods/b.jar"]);
    expect(on.flavor_groups.map((group) => group.id)).toEqual(["shaders"]);
    expect(on.flavor_assignments).toEqual({ "mods/a.jar": ["iris"] });
    expect(on.sign).toBe(true);

    const off = selectionOf(withTree(editorStart({ ...held, unsup: false }), tree, true, true));
    expect(Object.keys(off.optional).sort()).toEqual(["mods/a.jar", "mods/b.jar"]);
    expect(off).toMatchObject({ flavor_groups: [], flavor_assignments: {}, sign: false });
  });

  it("starts from the share's configuration, else the first packwiz one", () => {
    const configs = [
      exportConfigOf({ id: "m", format: "modrinth", selection: { mods: ["m.jar"] } }),
      exportConfigOf({ id: "p1", format: "packwiz", selection: { mods: ["p1.jar"] } }),
      exportConfigOf({ id: "p2", format: "packwiz", selection: { mods: ["p2.jar"], known_mods: ["p2.jar"] }, unsup: true, sign_format: "" }),
    ];
    expect(initialSelectionOf(configs, shareOf({ config_id: "p2" }))).toMatchObject({
      mods: ["p2.jar"],
      known_mods: ["p2.jar"],
      unsup: true,
      sign_format: "signify",
    });
    expect(initialSelectionOf(configs, null)).toMatchObject({ mods: ["p1.jar"], known_mods: [] });
    expect(initialSelectionOf([configs[0]], null)).toBeNull();
  });

  it("writes the share's configuration as a packwiz pack named after the instance", () => {
    const chosen = selection({ mods: ["a"], files: ["f"], known_mods: ["a", "b"], unsup: true, sign: true, sign_format: "ed25519" });
    const config = shareConfigPayload("My Pack", "cfg", chosen);
    expect(config).toMatchObject({
      id: "cfg",
      name: "My Pack (shared)",
      format: "packwiz",
      pack_name: "My Pack",
      author: "",
      version: "1.0.0",
      created_at: 0,
      unsup: true,
      sign: true,
      sign_format: "ed25519",
    });
    expect(Object.keys(config.selection)).toEqual(["mods", "files", "known_mods", "optional", "flavor_groups", "flavor_assignments"]);
  });
});

const live = shareOf({ provider: "gitlab", repo_url: "https://example.invalid/a/b" });
const incomplete = shareOf({ provider: "github", incomplete: true });
const facts = { size_kb: 1, file_count: 2, private: false, pushed_at: null, stargazers: 0, forks: 0 };

describe("shownTab", () => {
  it.each([
    [live, "diff", "diff"],
    [incomplete, "diff", "content"],
    [null, "details", "content"],
  ] as const)("%o on %s shows %s", (share, tab, shown) => {
    expect(shownTab(share, tab)).toBe(shown);
  });
});

describe("tabLoads", () => {
  it.each([
    ["details", { facts: null, loadingFacts: false, loadingDiff: false }, { facts: true, diff: false }],
    ["details", { facts, loadingFacts: false, loadingDiff: false }, { facts: false, diff: false }],
    ["details", { facts: null, loadingFacts: true, loadingDiff: false }, { facts: false, diff: false }],
    ["diff", { facts: null, loadingFacts: false, loadingDiff: false }, { facts: false, diff: true }],
    ["diff", { facts: null, loadingFacts: false, loadingDiff: true }, { facts: false, diff: false }],
    ["content", { facts: null, loadingFacts: false, loadingDiff: false }, { facts: false, diff: false }],
  ] as const)("%s with %o loads %o", (tab, state, loads) => {
    expect(tabLoads(tab, state)).toEqual(loads);
  });
});

describe("after a publish", () => {
  it.each([
    [true, "details", "facts"],
    [true, "diff", "diff"],
    [true, "content", null],
    [false, "details", null],
  ] as const)("live %s on %s reloads %s", (isLive, tab, reload) => {
    expect(reloadAfterPublish(isLive, tab)).toBe(reload);
  });

  it.each([
    ["HTTP 401 from the host", false, "expired"],
    ["HTTP 401: operation cancelled", true, "expired"],
    ["Operation cancelled", true, "cancelled"],
    ["Operation cancelled", false, "failed"],
    ["push rejected", true, "failed"],
  ] as const)("%s (cancel asked %s) is told as %s", (text, cancelled, told) => {
    expect(publishFailure(text, cancelled)).toBe(told);
  });
});

describe("syncEnding and startableText", () => {
  it.each([
    [{ error: "no network", cancelled: false }, { error: "no network" }],
    [{ error: "", cancelled: true }, null],
    [{ error: null, cancelled: true }, null],
    [{ error: "", cancelled: false }, "synced"],
    [{ error: null, cancelled: false }, "synced"],
  ])("%o ends as %o", (payload, ending) => {
    expect(syncEnding(payload)).toEqual(ending);
  });

  it.each([
    ["  token ", false, "token"],
    ["   ", false, null],
    ["token", true, null],
  ])("%o (running %s) starts with %o", (value, running, text) => {
    expect(startableText(value, running)).toBe(text);
  });
});
