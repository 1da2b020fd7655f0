// Which datapacks of a world came from a platform, and what the detail page says about them.
import type { DatapackRow } from "../../api/worlds";
import { hitKey, type BrowseHit, type VersionSummary } from "../../components/browse";

export type LinkedDatapack = DatapackRow & { source: string; project_id: string };

/** Installed from a platform: both its source and its project are recorded. */
export function isLinked(row: DatapackRow): row is LinkedDatapack {
  return typeof row.source === "string" && row.source !== "" && typeof row.project_id === "string" && row.project_id !== "";
}

/** The linked datapack of the world with this project key, if any. */
export function installedDatapack(rows: readonly DatapackRow[] | null, key: string): LinkedDatapack | null {
  return rows?.find((row): row is LinkedDatapack => isLinked(row) && hitKey(row) === key) ?? null;
}

export function linkedKeys(rows: readonly DatapackRow[] | null): Set<string> {
  return new Set((rows ?? []).filter(isLinked).map((row) => hitKey(row)));
}

/** The search hit a linked installed row opens its detail with. */
export function hitFromDatapack(row: LinkedDatapack): BrowseHit {
  return {
    project_id: row.project_id,
    slug: row.project_id,
    title: row.title || row.name,
    description: row.description ?? "",
    icon_url: row.icon_url ?? null,
    downloads: 0,
    author: "",
    project_type: "datapack",
    versions: [],
    source: row.source,
  };
}

/** An installed version that is not the newest one. */
export function updateAvailable(installedVersionId: string | null | undefined, versions: readonly VersionSummary[] | null): boolean {
  if (!installedVersionId || !versions || versions.length === 0) return false;
  return versions[0].version_id !== installedVersionId;
}
