// Finding a mod that a schematic needs on the mod platforms: the platform whose file host serves
// the mod's picture is asked first, and a hit whose title or slug names the mod wins over the
// platform's first hit.
import type { SchematicRequiredMod } from "../../api/commands.generated";
import { searchContent } from "../../api/content";
import { defaultContentFilters } from "../../api/content_filters";
import { buildSettings } from "../../build_settings";
import type { BrowseHit } from "../../components/browse";

export type ModPlatform = "modrinth" | "curseforge";

/** A required mod as the schematic's detail names it. */
export type RequiredModRef = Pick<SchematicRequiredMod, "id" | "name" | "image_url">;

export interface FileHosts {
  modrinth: string;
  curseforge: string;
}

const defaultHosts = (): FileHosts => ({ modrinth: buildSettings.modrinthFileHost, curseforge: buildSettings.curseforgeFileHost });

/** The host itself or one of its subdomains. */
function onHost(url: string, host: string): boolean {
  if (!host) return false;
  let name: string;
  try {
    name = new URL(url).hostname.toLowerCase();
  } catch {
    return false;
  }
  const wanted = host.toLowerCase();
  return name === wanted || name.endsWith(`.${wanted}`);
}

export function platformOrder(imageUrl: string | null | undefined, hosts: FileHosts = defaultHosts()): ModPlatform[] {
  if (imageUrl && onHost(imageUrl, hosts.curseforge) && !onHost(imageUrl, hosts.modrinth)) return ["curseforge", "modrinth"];
  return ["modrinth", "curseforge"];
}

/** Lower case, letters a to z and digits only. */
export const normalName = (text: string | null | undefined): string => (text ?? "").toLowerCase().replace(/[^a-z0-9]/g, "");

/** The first hit named like the mod (by title or by slug against its id), else the first hit. */
export function pickHit(hits: readonly BrowseHit[], mod: RequiredModRef): BrowseHit | null {
  const name = normalName(mod.name);
  const id = normalName(mod.id);
  const named = hits.find((hit) => (name !== "" && normalName(hit.title) === name) || (id !== "" && normalName(hit.slug) === id));
  return named ?? hits[0] ?? null;
}

/** The hit to open, or null when neither platform has one; a failed search counts as no hits. */
export async function findRequiredMod(instanceId: string, mod: RequiredModRef, hosts?: FileHosts): Promise<BrowseHit | null> {
  for (const platform of platformOrder(mod.image_url, hosts)) {
    let hits: BrowseHit[];
    try {
      hits = await searchContent(instanceId, mod.name, "mod", platform, 0, defaultContentFilters());
    } catch {
      hits = [];
    }
    const hit = pickHit(hits, mod);
    if (hit) return { ...hit, source: hit.source || platform };
  }
  return null;
}
