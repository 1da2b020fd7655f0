import { describe, expect, it } from "vitest";
import type { InstallContentResult, InstalledContent } from "../../src/api/commands.generated";
import { defaultContentFilters, type ContentFilters } from "../../src/api/content_filters";
import type { BrowseHit } from "../../src/components/browse";
import { translate, type TFunction } from "../../src/i18n";
import { installedToastText, readInstallAnswer } from "../../src/views/content/add_content/browser_rules";
import { compatNote, startSource, startType, type ProjectType } from "../../src/views/content/add_content";
import { partOf } from "./records";

const t: TFunction = (key, vars) => translate(key, { locale: "en", vars });
const hit = (source: string, project_type: string): BrowseHit => ({ project_id: "p", title: "P", source, project_type });

describe("where the browser starts", () => {
  it.each<[string, BrowseHit | null, ProjectType | null, string | null, ProjectType, string]>([
    ["nothing given", null, null, null, "mod", "modrinth"],
    ["the opener's type and source", null, "shader", "curseforge", "shader", "curseforge"],
    ["an initial CurseForge hit over the opener's choices", hit("curseforge", "resourcepack"), "shader", "modrinth", "resourcepack", "curseforge"],
    ["an initial hit of any other source as Modrinth", hit("local", "mod"), null, "curseforge", "mod", "modrinth"],
    ["an initial hit without a known type", hit("modrinth", "modpack"), "resourcepack", null, "resourcepack", "modrinth"],
  ])("%s", (_, initial, initialType, initialSource, type, source) => {
    expect(startType(initial, initialType)).toBe(type);
    expect(startSource(initial, initialSource)).toBe(source);
  });
});

describe("compatibility footer", () => {
  const plain = defaultContentFilters();
  it.each<[string, ContentFilters, ProjectType, string, string]>([
    ["mods of a Fabric instance", plain, "mod", "fabric", "Only versions compatible with Minecraft 1.20.1 · Fabric are shown."],
    ["resource packs of a Fabric instance", plain, "resourcepack", "fabric", "Only versions compatible with Minecraft 1.20.1 are shown."],
    ["mods of a NeoForge instance", plain, "mod", "neo_forge", "Only versions compatible with Minecraft 1.20.1 · NeoForge are shown."],
    ["mods of a vanilla instance", plain, "mod", "vanilla", "Only versions compatible with Minecraft 1.20.1 are shown."],
    ["chosen game versions", { ...plain, gameVersions: ["1.19.2"] }, "mod", "fabric", "Results and installs use the compatibility filters selected above."],
    ["any loader allowed", { ...plain, allowAnyLoader: true }, "shader", "fabric", "Results and installs use the compatibility filters selected above."],
  ])("%s", (_, filters, type, loader, text) => {
    expect(compatNote(filters, type, "1.20.1", loader, t)).toBe(text);
  });
});

describe("install announcement", () => {
  const installed = (name: string, dependencies: string[]): InstallContentResult => ({ item: partOf<InstalledContent>({ name }), dependencies });
  it.each<[string, InstallContentResult, string]>([
    ["with dependencies", installed("Sodium", ["a", "b"]), "Installed Sodium (+2 dependencies)"],
    ["without dependencies", installed("Sodium", []), "Installed Sodium"],
    ["a nameless item takes the title", installed("", []), "Installed Project"],
  ])("%s", (_, answer, text) => {
    expect(installedToastText(readInstallAnswer(answer, "Project"), t)).toBe(text);
  });
});
