// Numbers, dates, relative times and plural categories in the page's language, whatever the
// system's locale: every formatter is made for the tag that `intlLocale` gives the language.

/** The language tag of each page language whose own id is not one. */
const languageTags: Readonly<Record<string, string>> = {
  // The catalogue writes the Portuguese of Portugal ("ficheiros", "transferir").
  pt: "pt-PT",
  // The joke Englishes are English.
  "en-PT": "en",
  lol: "en",
};

/** The BCP 47 tag of a page language: the document's `lang` and the formatters' language. */
export function languageTag(locale: string): string {
  return languageTags[locale] ?? locale;
}

/**
 * The tag the formatters use for a page language; English for a language Intl does not know.
 * Digits are Latin in every language: engines differ on Arabic's default (WebKitGTK's Intl gives
 * Arabic-Indic digits, Chromium's Latin ones) and number fields show Latin digits in any case, so
 * that only Latin digits keep one system on a screen.
 */
export function intlLocale(locale: string): string {
  const tag = languageTag(locale);
  try {
    return Intl.PluralRules.supportedLocalesOf([tag]).length > 0 ? `${tag}-u-nu-latn` : "en";
  } catch {
    return "en";
  }
}

// Formatters are costly to make and the page shows few languages: one of each kind per tag.
const made = new Map<string, unknown>();
function cached<T>(kind: string, locale: string, options: object, make: (tag: string) => T): T {
  const tag = intlLocale(locale);
  const key = `${kind}\u0001${tag}\u0001${JSON.stringify(options)}`;
  let found = made.get(key) as T | undefined;
  if (found === undefined) {
    found = make(tag);
    made.set(key, found);
  }
  return found;
}

/** The CLDR plural category of a count in the language ("one", "few", "other", …). */
export function pluralCategory(count: number, locale: string): Intl.LDMLPluralRule {
  return cached("plural", locale, {}, (tag) => new Intl.PluralRules(tag)).select(count);
}

export function formatNumber(value: number, locale: string, options: Intl.NumberFormatOptions = {}): string {
  return cached("number", locale, options, (tag) => new Intl.NumberFormat(tag, options)).format(value);
}

/** Download and view counts of result rows: "1.2M" in English, "1,2 M" in Portuguese. */
export function formatCompact(value: number, locale: string): string {
  return formatNumber(value, locale, { notation: "compact", maximumFractionDigits: 1 });
}

/** A date (a Date, milliseconds or a date text); empty when it cannot be read. */
export function formatDate(value: Date | number | string, locale: string, options: Intl.DateTimeFormatOptions): string {
  const moment = value instanceof Date ? value : new Date(value);
  if (Number.isNaN(moment.getTime())) return "";
  return cached("date", locale, options, (tag) => new Intl.DateTimeFormat(tag, options)).format(moment);
}

const relativeUnits: [Intl.RelativeTimeFormatUnit, number][] = [
  ["year", 365 * 86_400_000],
  ["month", 30 * 86_400_000],
  ["day", 86_400_000],
  ["hour", 3_600_000],
  ["minute", 60_000],
];

/** English's short forms of the units, as the screens write them: "5m ago", "3mo ago". */
const englishUnits: Readonly<Partial<Record<Intl.RelativeTimeFormatUnit, string>>> = {
  year: "y",
  month: "mo",
  day: "d",
  hour: "h",
  minute: "m",
};

/**
 * How long ago `then` was, in whole units rounded down, from `smallest` up to years: "há 2 anos",
 * "2 года назад". Less than one `smallest` reads as now in that unit ("hoje"); a time in the
 * future reads the same. English has fixed forms of its own whatever the style: "2y ago",
 * "5d ago", "today" (and "just now" below a minute).
 */
export function formatTimeAgo(
  then: number,
  now: number,
  locale: string,
  smallest: "day" | "minute" = "day",
  style: Intl.RelativeTimeFormatStyle = "long",
): string {
  const english = intlLocale(locale).split("-")[0] === "en";
  const format = english
    ? null
    : cached("relative", locale, { style }, (tag) => new Intl.RelativeTimeFormat(tag, { numeric: "auto", style }));
  const elapsed = Math.max(0, now - then);
  for (const [unit, size] of relativeUnits) {
    if (elapsed >= size) {
      const count = Math.floor(elapsed / size);
      return format ? format.format(-count, unit) : `${count}${englishUnits[unit]} ago`;
    }
    if (unit === smallest) break;
  }
  if (format) return format.format(0, smallest);
  return smallest === "day" ? "today" : "just now";
}
