// What the screen shows of the listed screenshots, and how the viewer steps through them.
import type { ScreenshotEntry } from "../../api/commands.generated";
import { formatDate } from "../../i18n/formats";

/** A row of `list_screenshots`; `path` is its identity on the screen, `modified` is in
 *  milliseconds since 1970. */
export type { ScreenshotEntry };

export type ScreenshotScope = "this" | "all";

export interface ScreenshotFilters {
  scope: ScreenshotScope;
  starredOnly: boolean;
  /** The selected instance, which scope `this` shows. */
  instanceId: string | null;
}

/** The entries under the scope and the starred filter: starred first, then newest first. */
export function shownScreenshots(entries: readonly ScreenshotEntry[], filters: ScreenshotFilters): ScreenshotEntry[] {
  return entries
    .filter((entry) => filters.scope === "all" || entry.instance === filters.instanceId)
    .filter((entry) => !filters.starredOnly || entry.starred)
    .sort((a, b) => Number(b.starred) - Number(a.starred) || b.modified - a.modified);
}

/** The position one step away, wrapping around at both ends. */
export function steppedPosition(position: number, step: number, count: number): number {
  return count > 0 ? (((position + step) % count) + count) % count : 0;
}

/** An entry's date and time in the page's language. */
export function shotTime(modified: number, locale: string): string {
  return formatDate(modified, locale, { dateStyle: "medium", timeStyle: "short" });
}
