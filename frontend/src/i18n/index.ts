// Localisation: the message dictionaries, the language list and the translation function.
import {
  createContext,
  createElement,
  useCallback,
  useContext,
  useEffect,
  useLayoutEffect,
  useMemo,
  useState,
  type ReactNode,
} from "react";

import { formatNumber, languageTag, pluralCategory } from "./formats";

export { formatCompact, formatDate, formatNumber, formatTimeAgo, intlLocale, languageTag, pluralCategory } from "./formats";

export type Vars = Record<string, string | number>;
export interface TranslateOptions {
  locale?: string;
  pseudo?: boolean;
  vars?: Vars;
}
export type TFunction = (key: string, vars?: Vars) => string;
export interface LanguageEntry {
  id: string;
  /** The language's own name. */
  label: string;
  complete: boolean;
}

/** Completion percentage of each non-English dictionary: fixed data, compared against, never computed. */
export const localeCompletion: Readonly<Record<string, number>> = {
  ar: 100,
  bg: 0,
  cs: 17,
  da: 0,
  de: 20,
  el: 0,
  "en-PT": 100,
  es: 23,
  fi: 0,
  fr: 100,
  hi: 0,
  hr: 0,
  it: 0,
  ja: 0,
  ko: 0,
  lol: 100,
  ms: 0,
  nl: 100,
  pl: 4,
  pt: 100,
  ro: 1,
  ru: 100,
  tr: 0,
  uk: 0,
  vi: 0,
  zh: 0,
};

/** Each language's name in itself; an id without an entry is labelled with the id. */
export const localeLabels: Readonly<Record<string, string>> = {
  en: "English",
  ar: "العربية",
  "en-PT": "Pirate Speak",
  fr: "Français",
  lol: "LOLCAT",
  nl: "Nederlands",
  pt: "Português",
  ru: "Русский",
  af: "Afrikaans",
  bg: "Български",
  ca: "Català",
  cs: "Čeština",
  da: "Dansk",
  de: "Deutsch",
  el: "Ελληνικά",
  es: "Español",
  et: "Eesti",
  fa: "فارسی",
  fi: "Suomi",
  fil: "Filipino",
  he: "עברית",
  hi: "हिन्दी",
  hr: "Hrvatski",
  hu: "Magyar",
  id: "Bahasa Indonesia",
  it: "Italiano",
  ja: "日本語",
  ko: "한국어",
  lt: "Lietuvių",
  lv: "Latviešu",
  ms: "Bahasa Melayu",
  nb: "Norsk bokmål",
  pl: "Polski",
  "pt-BR": "Português (Brasil)",
  ro: "Română",
  sk: "Slovenčina",
  sr: "Српски",
  sv: "Svenska",
  th: "ไทย",
  tr: "Türkçe",
  uk: "Українська",
  vi: "Tiếng Việt",
  zh: "中文",
  "zh-CN": "简体中文",
  "zh-TW": "繁體中文",
};

/** A dictionary is loaded only above this completion; exactly this much is not enough. */
const loadedAbove = 40;
/** A loaded language at or above this completion is listed without the not-completed suffix. */
const completeFrom = 85;

type Table = ReadonlyMap<string, string>;
export interface Catalogue {
  english: Table;
  tables: ReadonlyMap<string, Table>;
  languages: LanguageEntry[];
}

function flatten(node: unknown, prefix: string, out: Map<string, string>): Map<string, string> {
  if (node !== null && typeof node === "object") {
    for (const [name, value] of Object.entries(node as Record<string, unknown>))
      flatten(value, prefix ? `${prefix}.${name}` : name, out);
  } else if (prefix) {
    out.set(prefix, node === null || node === undefined ? "" : String(node));
  }
  return out;
}

/**
 * Builds the flat tables and the language list from the dictionaries by id. Other dictionaries
 * lose their blank texts, so that English shows through for them.
 */
export function buildCatalogue(
  dictionaries: Readonly<Record<string, unknown>>,
  completion: Readonly<Record<string, number>> = localeCompletion,
): Catalogue {
  const english = flatten(dictionaries.en ?? {}, "", new Map());
  const tables = new Map<string, Table>();
  for (const id of Object.keys(dictionaries).sort()) {
    if (id === "en" || (completion[id] ?? 0) <= loadedAbove) continue;
    const table = flatten(dictionaries[id], "", new Map());
    for (const [key, text] of table) if (text.trim() === "") table.delete(key);
    tables.set(id, table);
  }
  const others = [...tables.keys()].sort((a, b) => a.localeCompare(b));
  const languages = ["en", ...others].map((id) => ({
    id,
    label: localeLabels[id] ?? id,
    complete: id === "en" || (completion[id] ?? 0) >= completeFrom,
  }));
  return { english, tables, languages };
}

/** The id of a dictionary file: its name without ".json". */
const fileId = (path: string) => path.replace(/^.*\/|\.json$/g, "");

// English (every other language's fallback) and Portuguese (the language of a first start) come
// with the page; the others are fetched when first shown, so that the start parses two of them.
const withPage = import.meta.glob<unknown>(["./locales/en.json", "./locales/pt.json"], {
  eager: true,
  import: "default",
});
const onDemand = import.meta.glob<unknown>(["./locales/*.json", "!./locales/en.json", "!./locales/pt.json"], {
  import: "default",
});

// Built once at load, before anything renders; a fetched language joins its tables.
const catalogue = buildCatalogue(
  Object.fromEntries([
    ...Object.entries(withPage).map(([path, dictionary]) => [fileId(path), dictionary]),
    // Stand-ins for the list of languages; their texts arrive with `loadLocale`.
    ...Object.keys(onDemand).map((path) => [fileId(path), {}]),
  ]),
);
const loaders = new Map(Object.entries(onDemand).map(([path, load]) => [fileId(path), load]));
const pending = new Map<string, Promise<void>>();
const loadedIds = new Set<string>();

/** The offered languages: English first, then the others by id. */
export const availableLanguages: LanguageEntry[] = catalogue.languages;

/** Whether `translate` has the language's own texts (or the language has none to fetch). */
export function localeLoaded(id: string): boolean {
  return !loaders.has(id) || !catalogue.tables.has(id) || loadedIds.has(id);
}

/**
 * The document's language for a page language: the tag of the texts it shows, so English (whose
 * texts show) for a language that is not offered or whose texts have not arrived yet.
 */
export function documentLanguage(locale: string): string {
  return catalogue.tables.has(locale) && localeLoaded(locale) ? languageTag(locale) : "en";
}

/** Fetches a shipped language's texts once; resolves at once for English, Portuguese and unknown ids. */
export function loadLocale(id: string): Promise<void> {
  const load = loaders.get(id);
  if (load === undefined || localeLoaded(id)) return Promise.resolve();
  let started = pending.get(id);
  if (started === undefined) {
    started = load().then(
      (dictionary) => {
        const built = buildCatalogue({ [id]: dictionary });
        (catalogue.tables as Map<string, Table>).set(id, built.tables.get(id) ?? new Map());
        loadedIds.add(id);
      },
      (failure: unknown) => {
        // A failed fetch is tried again at the next request.
        pending.delete(id);
        throw failure;
      },
    );
    pending.set(id, started);
  }
  return started;
}

/**
 * Letters and digits become x (capitals X); everything from a "{" to the next "}" stays, so that
 * placeholders are still filled afterwards.
 */
function pseudoLocalize(text: string): string {
  let out = "";
  let inBraces = false;
  for (const char of text) {
    if (inBraces) {
      if (char === "}") inBraces = false;
      out += char;
    } else if (char === "{") {
      inBraces = true;
      out += char;
    } else if (char >= "A" && char <= "Z") out += "X";
    else if ((char >= "a" && char <= "z") || (char >= "0" && char <= "9")) out += "x";
    else out += char;
  }
  return out;
}

/**
 * Fills "{name}" placeholders in one pass: a value that itself holds "{…}" is not filled again.
 * A numeric `count` is written in the language's number format; other numbers as they are.
 */
function fillPlaceholders(text: string, vars: Vars, locale: string): string {
  return text.replace(/\{([A-Za-z0-9_]+)\}/g, (whole, name: string) => {
    if (!Object.hasOwn(vars, name)) return whole;
    const value = vars[name];
    return name === "count" && typeof value === "number" ? formatNumber(value, locale) : String(value);
  });
}

/** The CLDR categories a text that depends on a count may be written in, under its key. */
export const pluralForms = ["zero", "one", "two", "few", "many", "other"] as const;

/** A count's form of a text written per plural category ("{key}.one", "{key}.other"). */
function pluralText(table: Table, key: string, count: number, locale: string): string | undefined {
  return table.get(`${key}.${pluralCategory(count, locale)}`) ?? table.get(`${key}.other`);
}

export function translate(key: string, options: TranslateOptions = {}): string {
  const own = options.locale !== undefined ? catalogue.tables.get(options.locale) : undefined;
  const table = own ?? catalogue.english;
  const locale = own ? (options.locale as string) : "en";
  // A text written per plural category takes the form of `vars.count` in its own language, and
  // its "other" form without a count.
  const count = options.vars?.count;
  const plural = (from: Table, language: string) =>
    typeof count === "number" ? pluralText(from, key, count, language) : from.get(`${key}.other`);
  let text = table.get(key) ?? plural(table, locale) ?? catalogue.english.get(key) ?? plural(catalogue.english, "en") ?? key;
  if (options.pseudo) text = pseudoLocalize(text);
  return options.vars ? fillPlaceholders(text, options.vars, locale) : text;
}

/** The units the screens write after a number. */
export type Unit = "bytes" | "kilobytes" | "megabytes" | "gigabytes" | "terabytes" | "milliseconds";

/** A number already formatted, with its unit as the language writes both: "4 GB", "4 ГБ", "4 Go". */
export function withUnit(value: string, unit: Unit, locale: string): string {
  return translate(`units.${unit}`, { locale, vars: { value } });
}

/** The megabyte's symbol alone, for the label beside a field that holds megabytes. */
export function megabyteSymbol(locale: string): string {
  return translate("units.megabyteSymbol", { locale });
}

/** The label of a language chooser's option: the native name, marked when the language is not complete. */
export function languageOptionLabel(entry: LanguageEntry, t: TFunction): string {
  return entry.complete ? entry.label : `${entry.label} (${t("settings.language.notComplete")})`;
}

interface LanguageValue {
  locale: string;
  pseudo: boolean;
  /** Counts fetched languages, so that texts change when the shown language arrives. */
  arrived: number;
}
const LanguageContext = createContext<LanguageValue>({ locale: "en", pseudo: false, arrived: 0 });

export function LanguageProvider(props: { locale: string; pseudo: boolean; children?: ReactNode }) {
  const { locale, pseudo } = props;
  const [arrived, setArrived] = useState(0);
  // A language not fetched yet shows English until it arrives.
  useEffect(() => {
    if (localeLoaded(locale)) return;
    let live = true;
    loadLocale(locale).then(
      () => live && setArrived((count) => count + 1),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [locale]);
  // A screen reader reads the page in the voice of the document's language, from the first frame.
  useLayoutEffect(() => {
    document.documentElement.lang = documentLanguage(locale);
  }, [locale, arrived]);
  // A new value only on a real change, so that consumers do not re-render with every parent render.
  const value = useMemo(() => ({ locale, pseudo, arrived }), [locale, pseudo, arrived]);
  return createElement(LanguageContext.Provider, { value }, props.children);
}

/** The surrounding page language, for the formatters of numbers, dates and relative times. */
export function useLocale(): string {
  return useContext(LanguageContext).locale;
}

/** The translation function of the surrounding language; a new one only when the language, pseudo or its texts change. */
export function useT(): TFunction {
  const { locale, pseudo, arrived } = useContext(LanguageContext);
  return useCallback(
    (key: string, vars?: Vars) => translate(key, { locale, pseudo, vars }),
    // `arrived` makes a new function once the language's texts are in.
    [locale, pseudo, arrived],
  );
}
