// Icons of the export tree's mods: the mod-info cache first, then a few look-ups at a time (four
// unless the caller says otherwise) for the rest, in list order. A run stops as soon as it is no longer current (a newer tree, closing).
import * as api from "../../api";
import { readModInfoCache, writeModInfoCache } from "../../api/local_caches";
import type { ExportModEntry } from "../../components/pack_contents";

export const iconWorkers = 4;

// Loose on purpose: it reads the page's stored cache as well as `mod_info` answers.
const iconOf = (info: { icon_url?: unknown } | null): string | null => {
  const url = info?.icon_url;
  return typeof url === "string" && url !== "" ? url : null;
};

export async function loadModIcons(
  instanceId: string,
  mods: readonly ExportModEntry[],
  isCurrent: () => boolean,
  show: (path: string, url: string) => void,
  workers: number = iconWorkers,
): Promise<void> {
  const pending: ExportModEntry[] = [];
  for (const mod of mods) {
    if (!mod.project_id || mod.source === "local") continue;
    const cached = readModInfoCache(mod.source, mod.project_id, mod.version_id);
    if (cached === null) {
      pending.push(mod);
      continue;
    }
    const url = iconOf(cached);
    if (url) show(mod.path, url);
  }
  let next = 0;
  const worker = async () => {
    while (isCurrent() && next < pending.length) {
      const mod = pending[next++];
      try {
        const info = await api.modInfo(instanceId, mod.source, mod.project_id!, mod.version_id ?? null);
        writeModInfoCache(mod.source, mod.project_id!, mod.version_id, info);
        if (!isCurrent()) return;
        const url = iconOf(info);
        if (url) show(mod.path, url);
      } catch {
        // The mod keeps its category icon.
      }
    }
  };
  await Promise.all(Array.from({ length: workers }, worker));
}
