import { afterEach, describe, expect, it } from "vitest";
import type { FlavorGroupSpec } from "../../src/components/pack_contents";
import {
  buildSelection,
  configPayload,
  exportMeta,
  formatLosses,
  initialSetup,
  newExportSetup,
  setupFromConfig,
  withFormat,
  type ExportSetup,
} from "../../src/dialogs/pack_export/export_setup";
import type { ExportFormat } from "../../src/dialogs/pack_export/export_formats";
import { iconWorkers, loadModIcons } from "../../src/dialogs/pack_export/mod_icons";
import { receiveReply, setTransport, type ShellRequest } from "../../src/ipc/channel";
import { answerOf, exportConfigOf } from "./records";

const groups: FlavorGroupSpec[] = [
  { id: "g1", name: "Renderer", description: "", side: "both", choices: [
    { id: "c1", name: "Sodium", description: "", default: true },
    { id: "c2", name: "Vanilla", description: "", default: false },
  ] },
  { id: "g2", name: "Shaders", description: "", side: "client", choices: [
    { id: "c3", name: "On", description: "", default: true },
    { id: "c4", name: "Off", description: "", default: false },
  ] },
];

const setup = (change: Partial<ExportSetup> = {}): ExportSetup => ({
  ...initialSetup("My Pack"),
  mods: new Set(["a.jar", "b.jar"]),
  files: new Set(["config/x.toml"]),
  ...change,
});

describe("buildSelection", () => {
  const optional = { "a.jar": { default: false, description: "A" }, "b.jar": { default: true, description: "" }, "gone.jar": { default: true, description: "" } };
  const assignments = { "a.jar": ["c1"], "gone.jar": ["c2"] };

  it("with unsup active, an assigned mod loses its optional entry and flavors are normalised", () => {
    const selection = buildSelection(setup({ unsup: true, optional, groups, assignments }));
    expect(selection.mods).toEqual(["a.jar", "b.jar"]);
    expect(selection.files).toEqual(["config/x.toml"]);
    expect(selection.optional).toEqual({ "b.jar": optional["b.jar"] });
    expect(selection.flavor_groups.map((group) => group.id)).toEqual(["renderer", "shaders"]);
    expect(selection.flavor_assignments).toEqual({ "a.jar": ["sodium"] });
  });

  it.each([
    ["unsup off", { unsup: false }],
    ["unsup on but not packwiz", { unsup: true, format: "curseforge" as ExportFormat }],
  ])("with %s the optional entries of selected mods stay and no flavors are sent", (_name, change) => {
    const selection = buildSelection(setup({ ...change, optional, groups, assignments }));
    expect(selection.optional).toEqual({ "a.jar": optional["a.jar"], "b.jar": optional["b.jar"] });
    expect(selection.flavor_groups).toEqual([]);
    expect(selection.flavor_assignments).toEqual({});
  });
});

describe("format switches", () => {
  const full = setup({ unsup: true, sign: true, groups, assignments: { "a.jar": ["c1"] }, author: "Steve" });

  it.each([
    ["modrinth", full, ["flavors:2", "signing", "author"]],
    ["curseforge", full, ["flavors:2", "signing"]],
    ["packwiz", setup({ format: "modrinth", author: "Steve" }), []],
    ["modrinth", setup({ author: "  " }), []],
    ["curseforge", setup({ sign: true }), ["signing"]],
  ] as const)("to %s loses %j", (format, from, expected) => {
    const losses = formatLosses(from, format).map((loss) => (loss.kind === "flavors" ? `flavors:${loss.count}` : loss.kind));
    expect(losses).toEqual(expected);
  });

  it("leaving packwiz turns unsup and signing off and empties the flavors; the author text stays", () => {
    const after = withFormat(full, "modrinth");
    expect(after).toMatchObject({ format: "modrinth", unsup: false, sign: false, groups: [], assignments: {}, author: "Steve", dirty: true });
    expect(exportMeta(after, "1.20.1", "fabric").author).toBe("");
  });
});

describe("headers and saved configurations", () => {
  it.each([
    ["packwiz", " Alex ", "Alex"],
    ["modrinth", "Alex", ""],
    ["curseforge", "Alex", "Alex"],
  ] as const)("the %s header stores author %j as %j", (format, author, expected) => {
    const meta = exportMeta(setup({ format, author, packName: "  Pack ", version: " " }), "1.20.1", "neoforge");
    expect(meta).toEqual({ name: "Pack", author: expected, version: "1.0.0", mc_version: "1.20.1", loader: "neoforge", loader_version: null });
  });

  it.each([
    ["  Given  ", "Pack", "Given"],
    ["", " Pack ", "Pack"],
    [" ", " ", "Export"],
  ])("the name %j with pack name %j is saved as %j", (given, packName, name) => {
    const payload = configPayload(setup({ packName, version: "" }), given);
    expect(payload).toMatchObject({ id: "", name, version: "1.0.0", created_at: 0, unsup: false, sign: false, sign_format: "signify" });
  });

  it("a saved configuration keeps its id, and sign is sent only while signing is active", () => {
    const payload = configPayload(setup({ config: { id: "cfg1", name: "Old" }, format: "curseforge", unsup: true, sign: true }), "Old");
    expect(payload).toMatchObject({ id: "cfg1", format: "curseforge", unsup: false, sign: false });
  });

  it("a bare configuration opens with the defaults", () => {
    const opened = setupFromConfig(exportConfigOf({ id: "c", name: "Bare", pack_name: "Bare pack", version: "", sign_format: "" }));
    expect(opened).toMatchObject({
      config: { id: "c", name: "Bare" },
      format: "packwiz",
      author: "",
      version: "1.0.0",
      optional: {},
      unsup: false,
      sign: false,
      signFormat: "signify",
      groups: [],
      assignments: {},
      dirty: false,
    });
    expect(opened.mods.size + opened.files.size).toBe(0);
  });

  it("the dialog opens with unsup off; New export turns it on with the tree's defaults", () => {
    expect(initialSetup("X").unsup).toBe(false);
    const tree = {
      mods: [
        { path: "on.jar", name: "On", filename: "on.jar", category: "mods", side: "both", source: "local", project_id: null, version_id: null, enabled: true },
        { path: "off.jar", name: "Off", filename: "off.jar", category: "mods", side: "both", source: "local", project_id: null, version_id: null, enabled: false },
      ],
      files: [{ rel_path: "options.txt", name: "options.txt", is_dir: false, size: 1, default_selected: true, children: [] }],
    };
    const fresh = newExportSetup("X", tree);
    expect(fresh).toMatchObject({ unsup: true, config: null, dirty: false, packName: "X" });
    expect([...fresh.mods]).toEqual(["on.jar"]);
    expect([...fresh.files]).toEqual(["options.txt"]);
    expect(newExportSetup("X", null).mods.size).toBe(0);
  });
});

describe("loadModIcons", () => {
  let waiting: ShellRequest[];
  afterEach(() => {
    setTransport(null);
    localStorage.clear();
  });

  const mods = Array.from({ length: 10 }, (_, index) => ({
    path: `m${index}.jar`,
    name: `M${index}`,
    filename: `m${index}.jar`,
    category: "mods",
    side: "both",
    source: index === 9 ? "local" : "modrinth",
    project_id: `p${index}`,
    version_id: index === 1 ? null : `v${index}`,
    enabled: true,
  }));

  it("takes cached icons first, then asks four at a time in list order, and stops when no longer current", async () => {
    waiting = [];
    setTransport((request) => waiting.push(request));
    localStorage.setItem("mi:modrinth:p0:v0", JSON.stringify({ icon_url: "cached0" }));
    localStorage.setItem("mi:modrinth:p1:", JSON.stringify({ icon_url: "cached1" }));
    const shown: [string, string][] = [];
    let current = true;
    const run = loadModIcons("i1", mods, () => current, (path, url) => shown.push([path, url]));

    expect(shown).toEqual([["m0.jar", "cached0"], ["m1.jar", "cached1"]]);
    expect(waiting.map((request) => request.args.projectId)).toEqual(["p2", "p3", "p4", "p5"]);
    expect(waiting).toHaveLength(iconWorkers);
    expect(waiting[0].args).toEqual({ instanceId: "i1", source: "modrinth", projectId: "p2", versionId: "v2" });

    const info = answerOf("mod_info", { icon_url: "url2" });
    receiveReply(waiting[0].id, true, info);
    receiveReply(waiting[1].id, false, "offline");
    await Promise.resolve();
    await Promise.resolve();
    expect(shown.slice(2)).toEqual([["m2.jar", "url2"]]);
    expect(JSON.parse(localStorage.getItem("mi:modrinth:p2:v2")!)).toEqual(info);
    // The two freed workers take the next mods; a failure is skipped.
    expect(waiting.slice(4).map((request) => request.args.projectId)).toEqual(["p6", "p7"]);

    // A newer tree: the late answers show nothing and no further mod is asked.
    current = false;
    for (const request of waiting.slice(2)) receiveReply(request.id, true, answerOf("mod_info", { icon_url: "late" }));
    await run;
    expect(shown).toHaveLength(3);
    expect(waiting).toHaveLength(6);
  });
});
