// Which featured pack (if any) a modpack search hit is: by the hit's project id among the pack's
// ids on the hit's own platform.
import type { FeaturedPack } from "../../api/types";
import type { BrowseHit } from "../../components/browse";

export function featuredPackFor(hit: Pick<BrowseHit, "source" | "project_id">, featured: readonly FeaturedPack[]): FeaturedPack | null {
  const field = hit.source === "modrinth" ? "modrinth_ids" : "curseforge_ids";
  return featured.find((pack) => pack[field].includes(hit.project_id)) ?? null;
}

/** The name a featured pack is shown by. */
export const featuredName = (pack: FeaturedPack): string => pack.name;
