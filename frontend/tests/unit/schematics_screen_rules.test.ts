import { afterEach, describe, expect, it } from "vitest";
import type { RequiredModRef } from "../../src/views/schematics";
import { setTransport } from "../../src/ipc/channel";
import { translate } from "../../src/i18n";
import { convertTargets, targetFormats } from "../../src/views/schematics/formats";
import { findRequiredMod, pickHit, platformOrder } from "../../src/views/schematics/required_mod";
import { isConverted, readSchematicList, type InstalledSchematic } from "../../src/views/schematics/schematic_rules";
import { filterSchematics, sourceTabs } from "../../src/views/schematics/screen_rules";
import type { BrowseHit } from "../../src/components/browse";
import { installShellDouble, wholeAnswers } from "./shell_double";
import { partOf } from "./records";

afterEach(() => setTransport(null));

const t = (key: string, vars?: Record<string, string | number>) => translate(key, { vars });

const schematic = (filename: string, change: Partial<InstalledSchematic> = {}): InstalledSchematic =>
  partOf<InstalledSchematic>({
  path: `/schematics/${filename}`,
  filename,
  title: filename.replace(/\..*$/, ""),
  format: filename.split(".").pop()!,
  ...change,
});

describe("formats", () => {
  it.each<[string, string[], string[], string[]]>([
    ["a convertible served format reaches every accepted convertible one", ["schem", "litematic"], ["nbt"], ["schem", "litematic"]],
    ["only mcstructure served: nothing is reachable", ["schem", "litematic"], ["mcstructure"], []],
    ["a served format outside the convertible set still counts as itself", ["mcstructure", "schem"], ["mcstructure"], ["mcstructure"]],
    ["exactly one accepted format", ["nbt"], ["schem", "nbt"], ["nbt"]],
    ["accepted order wins over served order, case aside", ["litematic", "nbt"], ["NBT"], ["litematic", "nbt"]],
    ["nothing served", ["schem"], [], []],
  ])("target formats: %s", (_, accepted, served, expected) => {
    expect(targetFormats(accepted, served)).toEqual(expected);
  });

  it("offers the other three convertible formats for a conversion", () => {
    expect(convertTargets("schem")).toEqual(["nbt", "litematic", "schematic"]);
    expect(convertTargets("NBT")).toEqual(["schem", "litematic", "schematic"]);
  });

  it.each<[string | null | undefined, string, boolean]>([
    ["nbt", "schem", true],
    ["NBT", "nbt", false],
    [null, "schem", false],
    ["", "schem", false],
  ])("original %j as .%s is converted: %s", (original_format, format, expected) => {
    expect(isConverted(partOf<InstalledSchematic>({ format, original_format }))).toBe(expected);
  });
});

describe("reading the list", () => {
  it("drops rows without a path, fills an empty title from the file name and writes the format in lower case", () => {
    const entry = (path: string, filename: string, title: string, format: string): InstalledSchematic => ({
      path,
      filename,
      title,
      description: null,
      image_url: null,
      author: null,
      source: null,
      project_id: null,
      web_url: null,
      format,
      original_format: null,
    });
    const rows = readSchematicList([entry("/s/Tower.Big.NBT", "Tower.Big.NBT", "", "NBT"), entry("", "orphan.nbt", "Orphan", "nbt"), entry("/s/m.schem", "m.schem", "Mill", "schem")]);
    expect(rows.map((row) => [row.path, row.title, row.format])).toEqual([
      ["/s/Tower.Big.NBT", "Tower.Big", "nbt"],
      ["/s/m.schem", "Mill", "schem"],
    ]);
  });
});

describe("source tabs and filtering", () => {
  const rows = [
    schematic("local.nbt"),
    schematic("tower.nbt", { source: "abfielder", project_id: "7", author: "mira" }),
    schematic("bridge.schem", { source: "createmod", project_id: null, title: "Bridge" }),
    schematic("odd.nbt", { source: "local" }),
    schematic("castle.litematic", { source: "abfielder", project_id: "9", title: "Castle" }),
    schematic("mystery.schem", { source: "elsewhere" }),
  ];

  it("lists All, then each source in order of first appearance with its count", () => {
    expect(sourceTabs(rows, t).map(({ id, label, count }) => [id, label, count])).toEqual([
      ["all", "All", 6],
      ["local", "Local", 2],
      ["abfielder", "Abfielder", 2],
      ["createmod", "CreateMod", 1],
      ["elsewhere", "Local", 1],
    ]);
  });

  it.each<[string, string, string, string[]]>([
    ["everything", "all", "", ["local", "tower", "Bridge", "odd", "Castle", "mystery"]],
    ["a missing source files under local", "local", "", ["local", "odd"]],
    ["createmod without a project id keeps its tab", "createmod", "", ["Bridge"]],
    ["a capital search matches a lower-case author", "all", "  MIRA ", ["tower"]],
    ["search by file name within a source", "abfielder", "castle.lit", ["Castle"]],
    ["no match", "local", "tower", []],
  ])("%s", (_, source, search, titles) => {
    expect(filterSchematics(rows, source, search).map((row) => row.title)).toEqual(titles);
  });
});

describe("the required mod", () => {
  const hit = (title: string, slug: string, source = "modrinth"): BrowseHit => ({ project_id: slug, slug, title, source });
  const hosts = { modrinth: "cdn.modrinth.com", curseforge: "forgecdn.net" };

  it.each<[string | null, string[]]>([
    ["https://cdn.modrinth.com/data/x/icon.png", ["modrinth", "curseforge"]],
    ["https://media.forgecdn.net/avatars/1.png", ["curseforge", "modrinth"]],
    ["https://forgecdn.net/a.png", ["curseforge", "modrinth"]],
    ["https://notforgecdn.net/a.png", ["modrinth", "curseforge"]],
    ["not an address", ["modrinth", "curseforge"]],
    [null, ["modrinth", "curseforge"]],
  ])("a picture at %j asks %j", (url, order) => {
    expect(platformOrder(url, hosts)).toEqual(order);
  });

  const flywheel = { name: "Create Flywheel", id: "CreateFlywheel" };
  it.each<[string, { name: string; id: string }, BrowseHit[], string | null]>([
    ["the slug matches the id after normalisation", flywheel, [hit("Other", "other"), hit("Flywheel", "create-fly_wheel")], "create-fly_wheel"],
    ["the title matches the name after normalisation", flywheel, [hit("Other", "other"), hit("Create: Flywheel!", "fw")], "fw"],
    ["an earlier title match wins over a later slug match", { name: "steam-n-rails", id: "railways" }, [hit("Steam 'n' Rails", "snr"), hit("x", "railways")], "snr"],
    ["without a match the first hit", flywheel, [hit("Alpha", "a"), hit("Beta", "b")], "a"],
    ["no hits", flywheel, [], null],
  ])("%s", (_, mod, hits, slug) => {
    expect(pickHit(hits, partOf<RequiredModRef>(mod))?.slug ?? null).toBe(slug);
  });

  it("asks CurseForge after an empty or failed Modrinth search, and gives up after both", async () => {
    const shell = installShellDouble(wholeAnswers({
      search_content: ({ source }) => {
        if (source === "modrinth") throw "rate limited";
        return [hit("Create", "create", "curseforge")];
      },
    }));
    expect(await findRequiredMod("inst", partOf<RequiredModRef>({ id: "create", name: "Create" }), hosts)).toMatchObject({ slug: "create", source: "curseforge" });
    expect(shell.argsOf("search_content").map((args) => [args.source, args.query, args.projectType, args.offset])).toEqual([
      ["modrinth", "Create", "mod", 0],
      ["curseforge", "Create", "mod", 0],
    ]);
    installShellDouble(wholeAnswers({ search_content: () => [] }));
    expect(await findRequiredMod("inst", partOf<RequiredModRef>({ id: "x", name: "X" }), hosts)).toBeNull();
  });
});
