// Short counts for result rows in the page's language: 1.2M, 3.4K, 999 in English.
import { formatCompact } from "../../i18n/formats";

export function formatCount(count: number, locale: string): string {
  return formatCompact(count, locale);
}
