// Reading and bounding the numbers that the number inputs commit.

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

/** Gigabytes of a megabyte count: no decimals for whole gigabytes, else one. */
export function gigabytesText(megabytes: number): string {
  const gigabytes = megabytes / 1024;
  return megabytes % 1024 === 0 ? String(gigabytes) : gigabytes.toFixed(1);
}
