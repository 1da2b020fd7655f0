import { withUnit, type Unit } from "../i18n";
import { formatNumber } from "../i18n/formats";

const units: readonly Unit[] = ["bytes", "kilobytes", "megabytes", "gigabytes", "terabytes"];

/**
 * A human-readable size: "0 B" below one byte, else one decimal for every unit above bytes,
 * written in the page's language with its units ("1.5 MB", "1,5 Mo").
 */
export function formatBytes(count: number | null | undefined, locale = "en"): string {
  if (count == null || !(count >= 1)) return withUnit(formatNumber(0, locale), "bytes", locale);
  // Counted by comparison, not by logarithm, which lands just below whole powers of 1024.
  let index = 0;
  while (index < units.length - 1 && count >= 1024 ** (index + 1)) index++;
  const scaled = count / 1024 ** index;
  const digits = index === 0 ? 0 : 1;
  const shown = formatNumber(Number(scaled.toFixed(digits)), locale, { minimumFractionDigits: digits, maximumFractionDigits: digits, useGrouping: false });
  return withUnit(shown, units[index], locale);
}
