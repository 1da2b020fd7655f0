// Names, descriptions and icons of rows that the listing left bare: from the mod-info cache in
// local storage when known, else looked up a few at a time and cached for later visits.
import { modInfo } from "../../api/content";
import type { ModInfo } from "../../api/commands.generated";
import { readModInfoCache, writeModInfoCache } from "../../api/local_caches";
import { hasProject } from "./content_rules";
import type { InstalledContent } from "./content_types";

export const lookupWorkers = 8;

const present = (value: unknown): value is string => typeof value === "string" && value !== "";

/** The row with the info's title, description and icon; its own version wins over the info's. */
export function withModInfo(row: InstalledContent, info: ModInfo | null | undefined): InstalledContent {
  if (!info || typeof info !== "object") return row;
  const next = { ...row };
  if (present(info.title)) next.title = info.title;
  if (present(info.description)) next.description = info.description;
  if (present(info.icon_url)) next.icon_url = info.icon_url;
  if (!present(row.version) && present(info.version)) next.version = info.version;
  return next;
}

function cachedInfo(row: InstalledContent): ModInfo | null {
  if (!hasProject(row)) return null;
  const entry = readModInfoCache<ModInfo>(row.source, row.project_id, row.version_id);
  // A stored entry that is not a record (hand-edited, another format) counts as absent.
  return entry && typeof entry === "object" && !Array.isArray(entry) ? entry : null;
}

/** Every row merged with its cache entry, when it has one. */
export function withCachedInfo(rows: readonly InstalledContent[]): InstalledContent[] {
  return rows.map((row) => withModInfo(row, cachedInfo(row)));
}

export function needsLookup(row: InstalledContent): boolean {
  return hasProject(row) && (!present(row.title) || !present(row.icon_url));
}

/**
 * Looks up every row that needs it, `lookupWorkers` at a time from one queue; each answer is
 * cached and handed to `onInfo`. Failed lookups are skipped. `stale` stops the workers early.
 */
export async function lookUpInfo(
  instanceId: string,
  rows: readonly InstalledContent[],
  onInfo: (row: InstalledContent, info: ModInfo) => void,
  stale: () => boolean,
): Promise<void> {
  const queue = rows.filter(needsLookup);
  const worker = async () => {
    for (let row = queue.shift(); row && !stale(); row = queue.shift()) {
      try {
        const info = await modInfo(instanceId, row.source, row.project_id!, row.version_id ?? null);
        if (!info || typeof info !== "object") continue;
        writeModInfoCache(row.source, row.project_id!, row.version_id, info);
        if (!stale()) onInfo(row, info);
      } catch {
        // An optional lookup: the row keeps what it has.
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(lookupWorkers, queue.length) }, worker));
}
