import { readFileSync, readdirSync, statSync } from "node:fs";
import { join, relative, resolve } from "node:path";
import { describe, expect, it } from "vitest";
import { intlLocale, localeCompletion, pluralForms } from "../../src/i18n";

const localesDir = resolve(__dirname, "../../src/i18n/locales");
const srcDir = resolve(__dirname, "../../src");

/** Every leaf of a dictionary by its dotted key. */
function flatKeys(node: unknown, prefix = "", out = new Map<string, unknown>()): Map<string, unknown> {
  if (node !== null && typeof node === "object")
    for (const [name, value] of Object.entries(node)) flatKeys(value, prefix ? `${prefix}.${name}` : name, out);
  else out.set(prefix, node);
  return out;
}

function readDictionary(id: string): Map<string, unknown> {
  return flatKeys(JSON.parse(readFileSync(join(localesDir, `${id}.json`), "utf8")));
}

const english = readDictionary("en");

/** A key written per plural category: the group and the category of "group.category". */
function pluralPart(key: string): { group: string; form: string } | null {
  const at = key.lastIndexOf(".");
  const form = key.slice(at + 1);
  return at > 0 && (pluralForms as readonly string[]).includes(form) && english.has(`${key.slice(0, at)}.other`)
    ? { group: key.slice(0, at), form }
    : null;
}
const pluralGroups = [...new Set([...english.keys()].flatMap((key) => pluralPart(key)?.group ?? []))];
const placeholders = (value: unknown) => [...new Set([...String(value).matchAll(/\{(\w+)\}/g)].map((m) => m[1]))].sort();
// The key list of the English message catalogue, one key per line.
const catalogueKeys = readFileSync(resolve(__dirname, "fixtures/en_keys.txt"), "utf8").split("\n").filter(Boolean);

describe("the English dictionary", () => {
  it("holds exactly the catalogue's keys, each with a non-empty text", () => {
    expect(catalogueKeys).toHaveLength(1807);
    // Nesting groups the keys of an inner object, so only the sets are compared.
    expect([...english.keys()].sort()).toEqual([...catalogueKeys].sort());
    const blank = [...english].filter(([, text]) => typeof text !== "string" || text.trim() === "");
    expect(blank).toEqual([]);
  });
});

describe("the other dictionaries", () => {
  const others = readdirSync(localesDir)
    .filter((file) => file.endsWith(".json") && file !== "en.json")
    .map((file) => file.slice(0, -".json".length));

  it("are the seven offered languages besides English", () => {
    expect(others.sort()).toEqual(["ar", "en-PT", "fr", "lol", "nl", "pt", "ru"]);
  });

  it.each(others)("%s holds every English text, in each plural form its counts take", (id) => {
    const dictionary = readDictionary(id);
    const written = (key: string) => {
      const text = dictionary.get(key);
      return typeof text === "string" && text.trim() !== "";
    };
    // A counted text is checked by its group below, in the language's own categories.
    const missing = [...english.keys()].filter((key) => pluralPart(key) === null && !written(key));
    expect(missing, id).toEqual([]);
    // Every offered language is whole, so its completion mark says so.
    expect(localeCompletion[id], id).toBe(100);
  });

  it.each(others)("%s uses only English keys and the plural categories of English's counted texts, and keeps their placeholders", (id) => {
    for (const [key, text] of readDictionary(id)) {
      const plural = pluralPart(key);
      // A counted text is written per category; the category-free key of the group is read by nothing.
      expect(english.has(key) || plural !== null, `${id}: ${key}`).toBe(true);
      expect(typeof text, `${id}: ${key}`).toBe("string");
      if (text === "") continue;
      if (plural) {
        // A form may leave out the count ("one file"), but no other placeholder.
        const expected = placeholders(english.get(`${plural.group}.other`));
        expect(placeholders(text).every((name) => expected.includes(name)), `${id}: ${key}`).toBe(true);
        expect(expected.filter((name) => name !== "count"), `${id}: ${key}`).toEqual(placeholders(text).filter((name) => name !== "count"));
      } else {
        expect(placeholders(text), `${id}: ${key}`).toEqual(placeholders(english.get(key)));
      }
    }
  });

  it.each(["en", ...others])("%s writes each text that depends on a count in every form its counts up to 200 take", (id) => {
    const dictionary = readDictionary(id);
    const rules = new Intl.PluralRules(intlLocale(id));
    const forms = [...new Set(Array.from({ length: 201 }, (_, count) => rules.select(count)))];
    for (const group of pluralGroups) {
      const written = pluralForms.filter((form) => {
        const text = dictionary.get(`${group}.${form}`);
        return typeof text === "string" && text.trim() !== "";
      });
      expect(forms.filter((form) => !written.includes(form)), `${id}: ${group}`).toEqual([]);
      expect(written.includes("other"), `${id}: ${group}`).toBe(true);
    }
  });
});

function sourceFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return /\.(ts|tsx)$/.test(name) ? [path] : [];
  });
}

describe("keys asked for by the sources", () => {
  it("every literal key passed to t or translate exists in English, as a text or a plural group", () => {
    // A literal first argument: quotes or a backquote without interpolation.
    const call = /(?<![\w$])(?:t|translate)\(\s*(?:"([^"\n]+)"|'([^'\n]+)'|`([^`$\n]+)`)/g;
    const unknown: string[] = [];
    let found = 0;
    for (const file of sourceFiles(srcDir)) {
      for (const match of readFileSync(file, "utf8").matchAll(call)) {
        const key = match[1] ?? match[2] ?? match[3];
        found++;
        if (!english.has(key) && !pluralGroups.includes(key)) unknown.push(`${relative(srcDir, file)}: ${key}`);
      }
    }
    expect(found).toBeGreaterThan(0);
    expect(unknown).toEqual([]);
  });
});
