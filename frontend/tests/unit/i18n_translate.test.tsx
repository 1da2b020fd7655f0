import { act } from "react";
import { createRoot } from "react-dom/client";
import { describe, expect, it, vi } from "vitest";
import {
  LanguageProvider,
  availableLanguages,
  buildCatalogue,
  languageOptionLabel,
  localeCompletion,
  translate,
  useT,
  type TFunction,
} from "../../src/i18n";

describe("looking a key up", () => {
  it.each([
    ["a loaded language's own text", "ru", "common.cancel", "Отмена"],
    // Every offered language is whole; a blank text falls back to English (the tables, below).
    ["a loaded language's text of a namespace it once lacked", "fr", "globalFiles.title", "Fichiers globaux"],
    ["a language at or below 40 % is not loaded", "de", "common.cancel", "Cancel"],
    ["an unknown id is English", "xx-YY", "common.cancel", "Cancel"],
    ["no locale is English", undefined, "common.save", "Save"],
    ["a key missing everywhere is the key", "ru", "nowhere.atAll", "nowhere.atAll"],
  ])("%s", (_case, locale, key, expected) => {
    expect(translate(key, { locale })).toBe(expected);
  });
});

describe("placeholders", () => {
  it.each([
    [{ count: 3 }, "3 worlds"],
    [{ count: 0.5 }, "0.5 worlds"],
    [{}, "{count} worlds"],
    [{ other: 1 }, "{count} worlds"],
    [{ count: "{count}" }, "{count} worlds"],
  ])("worlds.count with %j gives %s", (vars, expected) => {
    expect(translate("worlds.count", { vars })).toBe(expected);
  });

  it("fill in one pass: a value holding another placeholder is not filled again", () => {
    expect(translate("modpackBrowser.byAuthor", { vars: { author: "{downloads}", downloads: 7 } })).toBe(
      "by {downloads} · 7 downloads",
    );
  });

  it("are left untouched without vars, and members of the prototype are not names", () => {
    expect(translate("page.installedInstance")).toBe("Installed {name}");
    expect(translate("page.installedInstance", { vars: {} as Record<string, string> })).toBe("Installed {name}");
    expect(translate("browse.byAuthor", { vars: { toString: "x" } as Record<string, string> })).toBe("by {author}");
  });
});

describe("plural forms and numbers", () => {
  it.each([
    ["en", 1, "1 server"],
    ["en", 0, "0 servers"],
    ["en", 2, "2 servers"],
    ["en", 1234, "1,234 servers"],
    ["pt", 1, "1 servidor"],
    ["pt", 0, "0 servidores"],
    ["pt", 21, "21 servidores"],
    ["pt", 12345, "12\u00a0345 servidores"],
    // French writes 0 and 1 in the singular, and groups by a narrow no-break space.
    ["fr", 0, "0 serveur"],
    ["fr", 1, "1 serveur"],
    ["fr", 12345, "12\u202f345 serveurs"],
    ["lol", 1, "1 SERVR"],
  ])("servers.count in %s with %d reads %s", (locale, count, text) => {
    expect(translate("servers.count", { locale, vars: { count } })).toBe(text);
  });

  it.each([
    ["ru", 1, "Не хватает 1 файла этой сборки"],
    ["ru", 3, "Не хватает 3 файлов этой сборки"],
    ["ru", 11, "Не хватает 11 файлов этой сборки"],
    ["ar", 1, "ملف واحد من هذه الحزمة مفقود"],
    ["ar", 2, "ملفان من هذه الحزمة مفقودان"],
    ["ar", 5, "5 ملفات من هذه الحزمة مفقودة"],
    ["fr", 0, "0 fichier de ce pack est manquant"],
    ["fr", 2, "2 fichiers de ce pack sont manquants"],
  ])("each language's own categories: %s with %d", (locale, count, text) => {
    expect(translate("play.missingFiles", { locale, vars: { count } })).toBe(text);
  });

  // Every category of the language, reached by the counts that take it; "other" in Russian is a
  // fraction's, and millions in Portuguese are "many", which reads the "other" text.
  it.each([
    ["pt", "instanceSettings.export.fileCount", 1, "1 ficheiro"],
    ["pt", "instanceSettings.export.fileCount", 0, "0 ficheiros"],
    ["pt", "instanceSettings.export.fileCount", 2, "2 ficheiros"],
    ["pt", "instanceSettings.export.fileCount", 1_000_000, "1\u00a0000\u00a0000 ficheiros"],
    ["pt", "play.missingFilesHint", 1, "Podes jogar sem ele ou tentar transferi-lo de novo."],
    ["pt", "play.missingFilesHint", 3, "Podes jogar sem eles ou tentar transferi-los de novo."],
    ["ru", "instanceSettings.export.fileCount", 1, "1 файл"],
    ["ru", "instanceSettings.export.fileCount", 21, "21 файл"],
    ["ru", "instanceSettings.export.fileCount", 3, "3 файла"],
    ["ru", "instanceSettings.export.fileCount", 5, "5 файлов"],
    ["ru", "instanceSettings.export.fileCount", 11, "11 файлов"],
    ["ru", "instanceSettings.export.fileCount", 1.5, "1,5 файла"],
    ["ru", "worlds.count", 2, "2 мира"],
    ["ru", "mods.updatedMods", 12, "Обновлено 12 модов: {names}"],
    ["ru", "play.missingFilesHint", 1, "Можно играть без него или повторить загрузку."],
    ["ru", "play.missingFilesHint", 4, "Можно играть без них или повторить загрузку."],
    ["ar", "instanceSettings.export.fileCount", 0, "لا ملفات"],
    ["ar", "instanceSettings.export.fileCount", 1, "ملف واحد"],
    ["ar", "instanceSettings.export.fileCount", 2, "ملفان"],
    ["ar", "instanceSettings.export.fileCount", 3, "3 ملفات"],
    ["ar", "instanceSettings.export.fileCount", 11, "11 ملفًا"],
    ["ar", "instanceSettings.export.fileCount", 100, "100 ملف"],
    ["ar", "logViewer.matches", 7, "7 نتائج"],
    ["ar", "optionalMods.installWithExtras", 2, "تثبيت مع إضافتين"],
  ])("%s writes %s for %d as %s", (locale, key, count, text) => {
    expect(translate(key, { locale, vars: { count } })).toBe(text);
  });
});

describe("pseudo-localisation", () => {
  it.each([
    ["page.installedInstance", { name: "Test" }, "Xxxxxxxxx Test"],
    ["page.installedInstance", undefined, "Xxxxxxxxx {name}"],
    ["page.updateFound", { version: "1.2" }, "Xxxxxx x1.2 xxxxx - xxxxxxxxxxx…"],
    ["commandPalette.noMatch", { query: "Ab" }, "Xx xxxxxxxx xxxxx “Ab”."],
    // The key itself, when nothing has it.
    ["missing.Key9", undefined, "xxxxxxx.Xxxx"],
  ])("%s with %j gives %s", (key, vars, expected) => {
    expect(translate(key, { pseudo: true, vars })).toBe(expected);
  });

  it("keeps letters outside the basic Latin range", () => {
    expect(translate("common.cancel", { locale: "ru", pseudo: true })).toBe("Отмена");
  });
});

describe("the language list", () => {
  it("offers English first, then the loaded languages by id", () => {
    expect(availableLanguages).toEqual([
      { id: "en", label: "English", complete: true },
      { id: "ar", label: "العربية", complete: true },
      { id: "en-PT", label: "Pirate Speak", complete: true },
      { id: "fr", label: "Français", complete: true },
      { id: "lol", label: "LOLCAT", complete: true },
      { id: "nl", label: "Nederlands", complete: true },
      { id: "pt", label: "Português", complete: true },
      { id: "ru", label: "Русский", complete: true },
    ]);
  });

  it("holds the 26 completion values and none of completion 40 or less", () => {
    expect(Object.keys(localeCompletion)).toHaveLength(26);
    const low = Object.keys(localeCompletion).filter((id) => localeCompletion[id] <= 40);
    expect(low).toHaveLength(19);
    for (const id of low) expect(availableLanguages.map((entry) => entry.id)).not.toContain(id);
  });

  it("marks an incomplete language in the chooser's language, and no offered one", () => {
    // Every offered language is whole: an incomplete one is made here.
    const ru = { ...availableLanguages.find((entry) => entry.id === "ru")!, complete: false };
    const pt = availableLanguages.find((entry) => entry.id === "pt")!;
    expect(availableLanguages.every((entry) => entry.complete)).toBe(true);
    const inEnglish: TFunction = (key, vars) => translate(key, { locale: "en", vars });
    const inRussian: TFunction = (key, vars) => translate(key, { locale: "ru", vars });
    expect(languageOptionLabel(ru, inEnglish)).toBe("Русский (not completed)");
    expect(languageOptionLabel(ru, inRussian)).toBe("Русский (не завершён)");
    expect(languageOptionLabel(pt, inEnglish)).toBe("Português");
    expect(languageOptionLabel({ id: "nl", label: "Nederlands", complete: false }, inEnglish)).toBe(
      "Nederlands (not completed)",
    );
  });
});

describe("languages fetched on first use", () => {
  it("translate in English until a language's texts arrive, which are fetched once", async () => {
    // A page as it starts: English and Portuguese come with it, nothing else is fetched yet.
    vi.resetModules();
    const page = await import("../../src/i18n");
    expect(["en", "pt", "ru", "fr"].map(page.localeLoaded)).toEqual([true, true, false, false]);
    expect(page.translate("common.cancel", { locale: "ru" })).toBe("Cancel");
    expect(page.translate("common.cancel", { locale: "pt" })).toBe(translate("common.cancel", { locale: "pt" }));
    const first = page.loadLocale("ru");
    expect(page.loadLocale("ru")).toBe(first);
    await first;
    expect(page.localeLoaded("ru")).toBe(true);
    expect(page.translate("common.cancel", { locale: "ru" })).toBe("Отмена");
    expect(page.localeLoaded("fr")).toBe(false);
    // Nothing to fetch for a language at or below 40 % or an unknown id.
    await Promise.all([page.loadLocale("de"), page.loadLocale("xx-YY")]);
    expect(page.localeLoaded("de") && page.localeLoaded("xx-YY")).toBe(true);
  });
});

describe("building the tables", () => {
  const dictionaries = {
    en: { a: { b: "English", n: 3, on: true, blank: "" } },
    zz: { a: { b: "  " } },
    xx: { a: { b: "Forty" } },
    yy: { a: { b: "Forty-one", n: 4, gone: "\n\t" } },
    "pt-BR": { a: { b: "Oi" } },
    qq: { a: { b: "Unlisted" } },
  };
  const catalogue = buildCatalogue(dictionaries, { zz: 90, xx: 40, yy: 41, "pt-BR": 85 });

  it("loads above 40 only, counts an unlisted language as 0, and drops blank texts", () => {
    expect([...catalogue.tables.keys()].sort()).toEqual(["pt-BR", "yy", "zz"]);
    expect(catalogue.tables.get("zz")!.size).toBe(0);
    expect([...catalogue.tables.get("yy")!]).toEqual([
      ["a.b", "Forty-one"],
      ["a.n", "4"],
    ]);
  });

  it("keeps English whole, blank texts included, with number and boolean leaves as text", () => {
    expect([...catalogue.english]).toEqual([
      ["a.b", "English"],
      ["a.n", "3"],
      ["a.on", "true"],
      ["a.blank", ""],
    ]);
  });

  it("lists the languages with their native names, or the id, and completeness from 85", () => {
    expect(catalogue.languages).toEqual([
      { id: "en", label: "English", complete: true },
      { id: "pt-BR", label: "Português (Brasil)", complete: true },
      { id: "yy", label: "yy", complete: false },
      { id: "zz", label: "zz", complete: true },
    ]);
  });
});

describe("the language context", () => {
  it("renews t only when the language or the pseudo flag changes, and re-renders the texts", () => {
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
    const seen: TFunction[] = [];
    function Probe() {
      const t = useT();
      seen.push(t);
      return <span>{t("common.cancel")}</span>;
    }
    const container = document.createElement("div");
    const root = createRoot(container);
    const show = (locale: string, pseudo: boolean, extra: number) =>
      act(() =>
        root.render(
          <LanguageProvider locale={locale} pseudo={pseudo}>
            <Probe key="probe" />
            {extra}
          </LanguageProvider>,
        ),
      );

    act(() => root.render(<Probe />));
    expect(container.textContent).toBe("Cancel");
    show("fr", false, 1);
    const french = seen.at(-1);
    expect(container.textContent).toBe("Annuler1");
    show("fr", false, 2);
    expect(seen.at(-1)).toBe(french);
    show("ru", false, 2);
    expect(seen.at(-1)).not.toBe(french);
    expect(container.textContent).toBe("Отмена2");
    const russian = seen.at(-1);
    show("ru", true, 2);
    expect(seen.at(-1)).not.toBe(russian);
    show("en", true, 2);
    expect(container.textContent).toBe("Xxxxxx2");
    act(() => root.unmount());
  });
});

describe("the document's language", () => {
  it("is the shown language's tag from the first frame and follows every change", () => {
    (globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
    const tags: Record<string, string> = { en: "en", pt: "pt-PT", ar: "ar", fr: "fr", nl: "nl", ru: "ru", "en-PT": "en", lol: "en" };
    expect(availableLanguages.map((entry) => entry.id).sort()).toEqual(Object.keys(tags).sort());
    for (const [locale, tag] of Object.entries(tags)) {
      document.documentElement.lang = "xx";
      const container = document.createElement("div");
      const root = createRoot(container);
      function Probe() {
        return <span>{useT()("common.cancel")}</span>;
      }
      act(() => root.render(<LanguageProvider locale={locale} pseudo={false}><Probe /></LanguageProvider>));
      // Set in the commit that first draws the texts, before the browser paints them.
      expect(document.documentElement.lang, locale).toBe(tag);
      act(() => root.render(<LanguageProvider locale="ru" pseudo={false}><Probe /></LanguageProvider>));
      expect(document.documentElement.lang, locale).toBe("ru");
      // A language that is not offered shows English, and says so.
      act(() => root.render(<LanguageProvider locale="de" pseudo={false}><Probe /></LanguageProvider>));
      expect(document.documentElement.lang, locale).toBe("en");
      act(() => root.unmount());
    }
  });
});
