import { describe, expect, it } from "vitest";
import type { Instance, ModpackStatus, PackSource } from "../../src/api/types";
import { translate } from "../../src/i18n";
import { infoLines } from "../../src/views/instance_settings/modpack_section_rules";
import { shownSections } from "../../src/views/instance_settings/settings_rules";
import { instanceOf, modStatusOf, offShape, partOf } from "./records";

const t = (key: string, vars?: Record<string, string | number>) => translate(key, { locale: "en", pseudo: false, vars });

const packwiz = instanceOf({
  id: "p",
  name: "Pack",
  pack: partOf<PackSource>({ kind: "packwiz", url: "https://packs.example.test/pack.toml" }),
  minecraft_version: "1.20.1",
  loader: "neo_forge",
  loader_version: { channel: "exact", value: "47.1.0" },
});
const modrinth: Instance = { ...packwiz, pack: { kind: "modrinth", project_id: "p1", version_id: "v1" } };

const rows = (instance: Instance, status: ModpackStatus | null) =>
  infoLines(instance, status, t).map((line) => [t(line.labelKey), line.value]);

describe("the modpack section's rows", () => {
  it.each<[string, Instance, ModpackStatus | null, string[][]]>([
    [
      "a packwiz pack with its status",
      packwiz,
      modStatusOf({ installed_version: "1.2", latest_version: "1.3" }),
      [["Installed version", "1.2"], ["Latest version", "1.3"], ["Minecraft", "1.20.1"], ["Loader", "NeoForge"], ["Loader version", "47.1.0"]],
    ],
    [
      "a packwiz pack without a status, or with an empty latest version",
      packwiz,
      modStatusOf({ latest_version: "" }),
      [["Installed version", "-"], ["Latest version", "-"], ["Minecraft", "1.20.1"], ["Loader", "NeoForge"], ["Loader version", "47.1.0"]],
    ],
    [
      "a Modrinth pack: no latest row",
      { ...modrinth, loader: "fabric", loader_version: { channel: "stable" } },
      null,
      [["Installed version", "-"], ["Minecraft", "1.20.1"], ["Loader", "Fabric"], ["Loader version", "stable"]],
    ],
    ["a vanilla pack: no loader version", { ...modrinth, loader: "vanilla" }, null, [["Installed version", "-"], ["Minecraft", "1.20.1"], ["Loader", "Vanilla"]]],
    [
      "an unknown loader shows as it is",
      offShape<Instance>({ ...modrinth, loader: "liteloader", loader_version: { channel: "unstable" } }),
      modStatusOf({ installed_version: "9" }),
      [["Installed version", "9"], ["Minecraft", "1.20.1"], ["Loader", "liteloader"], ["Loader version", "unstable"]],
    ],
  ])("%s", (_case, instance, status, expected) => {
    expect(rows(instance, status)).toEqual(expected);
  });

  it("has its place in the settings between Branding and Server feeds, only for instances with a pack", () => {
    const sections = shownSections(packwiz, null);
    expect(sections.slice(sections.indexOf("branding"), sections.indexOf("feeds") + 1)).toEqual(["branding", "modpack", "feeds"]);
    expect(shownSections({ ...packwiz, pack: { kind: "none" } }, null)).not.toContain("modpack");
    expect(shownSections({ ...modrinth, featured: true }, null)).toContain("modpack");
  });
});
