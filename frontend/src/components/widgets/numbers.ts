// Reading and bounding the numbers that the number inputs commit.
import { formatNumber } from "../../i18n/formats";

export function clamp(value: number, min?: number, max?: number): number {
  let result = value;
  if (min !== undefined) result = Math.max(min, result);
  if (max !== undefined) result = Math.min(max, result);
  return result;
}

/** The text as a whole number (rounded), or null when it is blank or no finite number. */
export function wholeNumber(text: string): number | null {
  if (text.trim() === "") return null;
  const value = Number(text);
  return Number.isFinite(value) ? Math.round(value) : null;
}

/** Gigabytes of a megabyte count in the page's language: no decimals for whole gigabytes, else one ("0.5", "0,5"). */
export function gigabytesText(megabytes: number, locale = "en"): string {
  const digits = megabytes % 1024 === 0 ? 0 : 1;
  return formatNumber(Number((megabytes / 1024).toFixed(digits)), locale, {
    minimumFractionDigits: digits,
    maximumFractionDigits: digits,
    useGrouping: false,
  });
}
