// Authors, addresses, icons and descriptions of the exported projects, from the mod platforms.
import { contentDetail } from "../../../api/content";
import { dismissToast, progressToast } from "../../../components/toasts";
import type { TFunction } from "../../../i18n";
import { hasProjectDetail, withDetail, type ContentExportRow, type ExportItem } from "./export_items";

export const detailWorkers = 6;

/** The items with every answered detail applied; a failed lookup leaves its item as it was. */
export async function fetchDetails(
  instanceId: string,
  rows: readonly ContentExportRow[],
  items: readonly ExportItem[],
  cards: boolean,
  t: TFunction,
): Promise<ExportItem[]> {
  const result = [...items];
  const queue = rows.flatMap((row, at) => (hasProjectDetail(row) ? [at] : []));
  const total = queue.length;
  if (total === 0) return result;
  const key = `export-fetch:${instanceId}`;
  let next = 0;
  let done = 0;
  progressToast(key, t("exportContent.fetching"), 0);
  const work = async () => {
    while (next < total) {
      const at = queue[next++];
      const row = rows[at];
      try {
        result[at] = withDetail(result[at], await contentDetail(instanceId, row.project_id!, row.source), cards);
      } catch {
        // The item keeps its row's facts.
      }
      done += 1;
      progressToast(key, t("exportContent.fetchingCount", { done, total }), Math.round((done / total) * 100));
    }
  };
  try {
    await Promise.all(Array.from({ length: Math.min(detailWorkers, total) }, work));
  } finally {
    dismissToast(key);
  }
  return result;
}
