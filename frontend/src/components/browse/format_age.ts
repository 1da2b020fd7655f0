// How long ago a project changed, in whole days, months (30 days) or years (365 days) rounded
// down: "2y ago" in English, "há 2 anos" in Portuguese.
import { formatTimeAgo } from "../../i18n/formats";

/** Empty for a date that cannot be read; a date in the future reads as today. */
export function formatAge(dateText: string | null | undefined, locale: string, now: number = Date.now()): string {
  if (!dateText) return "";
  const then = Date.parse(dateText);
  if (Number.isNaN(then)) return "";
  return formatTimeAgo(then, now, locale, "day");
}
