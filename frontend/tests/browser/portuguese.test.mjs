// The default language through the main screens: with the locale "pt" no text of the English
// catalogue shows anywhere, since Portuguese holds every key. Texts the two languages write alike
// ("Mods", product names) cannot tell, so only those that differ are looked for. Then the screens
// where English used to slip through (progress from the back end, version kinds, relative times,
// placeholders, the palette, failures, counts, dates) are read word by word for English, with
// the names both languages write listed; and counts and dates in Portuguese and English.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, catalogue, emit, hasText, loaded, nextRequest, settled, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

const english = catalogue("en");
const portuguese = catalogue("pt");

/** A catalogue text as a whole-line pattern: placeholders match anything, the rest as written. */
function linePattern(text) {
  const parts = text.trim().split(/\{\w+\}/).map((part) => part.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"));
  return new RegExp(`^${parts.join(".+")}$`);
}

// Only texts that differ from their Portuguese ones and hold a word of their own.
const englishOnly = [...english]
  .filter(([key, text]) => portuguese.get(key)?.trim() !== text.trim() && /[A-Za-z]{3}/.test(text.replace(/\{\w+\}/g, "")))
  .map(([key, text]) => ({ key, text, pattern: linePattern(text) }));

/** Every line of visible text, and every placeholder, tooltip and accessible name of the view (or of the parts `within` names). */
async function shownTexts(page, within = "body") {
  return page.evaluate((selector) => {
    const texts = [];
    for (const part of document.querySelectorAll(selector)) {
      texts.push(...part.innerText.split("\n").map((line) => line.trim()).filter(Boolean));
      for (const element of part.querySelectorAll("[placeholder], [title], [aria-label]")) {
        for (const name of ["placeholder", "title", "aria-label"]) {
          const value = element.getAttribute(name);
          if (value) texts.push(value.trim());
        }
      }
    }
    return texts;
  }, within);
}

/** Every text of the stand-in's records (instance names, titles): data, never catalogue text. */
function dataTexts(page) {
  return page.evaluate(() => {
    const texts = [];
    const visit = (value) => {
      if (typeof value === "string") texts.push(value.trim());
      else if (value && typeof value === "object") Object.values(value).forEach(visit);
    };
    visit(window.__shell.state);
    return texts;
  });
}

async function englishOn(page) {
  const found = [];
  const data = new Set(await dataTexts(page));
  for (const text of await shownTexts(page)) {
    if (data.has(text)) continue;
    const hit = englishOnly.find((entry) => entry.pattern.test(text));
    if (hit) found.push(`${hit.key}: ${text}`);
  }
  return found;
}

// The views of the sidebar, each reached by its entry (the Portuguese label of its key).
const views = [
  ["play", "sidebar.play"],
  ["instances", "sidebar.instances"],
  ["mods", "sidebar.content"],
  ["worlds", "sidebar.worlds"],
  ["servers", "sidebar.servers"],
  ["screenshots", "sidebar.screenshots"],
  ["settings", "sidebar.settings"],
];

test("every main screen in Portuguese shows no English catalogue text", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "content%2Bportuguese");
  await loaded(page);
  const seen = {};
  for (const [view, key] of views) {
    const label = portuguese.get(key);
    assert.ok(label, key);
    await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: label }).first().click();
    await page.waitForSelector(`main[data-view="${view}"]`);
    await settled(page);
    seen[view] = await englishOn(page);
  }
  assert.deepEqual(
    Object.fromEntries(Object.entries(seen).filter(([, found]) => found.length > 0)),
    {},
  );
  assert.deepEqual(problems, []);
});

// Word by word: a word of the English catalogue, of the English the back end and the web view's
// formatters write, that Portuguese never uses, is English on a Portuguese screen.
const words = (text) => (String(text).toLowerCase().replace(/\{\w+\}/g, " ").match(/\p{L}+/gu) ?? []).filter((word) => word.length >= 3);
const englishFormats = ["second", "minute", "hour", "day", "week", "month", "year"].flatMap((unit) =>
  [-2, -1, 0].flatMap((value) => ["long", "short"].map((style) => new Intl.RelativeTimeFormat("en", { numeric: "auto", style }).format(value, unit))),
);
// The back end's own English: progress steps, failure texts, version kinds.
const backEndEnglish = [
  "Downloading 0/62 files", "Downloading modpack", "Resolving libraries", "Starting Minecraft", "Checking for modpack updates",
  "the launcher process failed", "modpack error: network error: download -> 404 Not Found", "snapshot old_beta old_alpha",
  "Auto (config/worldedit/schematics when WorldEdit-only)", "pin complete run help", "Couldn't connect to server",
];
// Names and the words both languages write: product names, file formats, units.
const allowed = new Set(words(
  "Minecraft Modrinth Fabric Quilt Forge NeoForge CurseForge Java Microsoft Vexorane packwiz WorldEdit Litematica Forgematica " +
    "Schematica CreateMod Abfielder Temurin Adoptium Vanilla Hardcore mrpack jar zip nbt schem schematic schematics litematic " +
    "mcstructure config worldedit json html csv",
));
const portugueseWords = new Set([...portuguese.values()].flatMap(words));
const englishWords = new Set(
  [...english.values(), ...englishFormats, ...backEndEnglish].flatMap(words).filter((word) => !portugueseWords.has(word) && !allowed.has(word)),
);

/** English words on the screen, with the line they stand in; the stand-in's data (names, descriptions) aside. */
async function englishWordsOn(page, within) {
  // Messages of the day carry formatting codes ("§6", "§#ff8800") glued to their words.
  const data = new Set((await dataTexts(page)).flatMap((text) => words(text.replace(/§(#[0-9a-f]{6}|.)/gi, " "))));
  const found = [];
  for (const line of await shownTexts(page, within)) {
    const english = words(line).filter((word) => englishWords.has(word) && !data.has(word));
    if (english.length > 0) found.push(`${english.join(", ")}: ${line}`);
  }
  return [...new Set(found)];
}

const label = (key) => {
  const text = portuguese.get(key);
  assert.ok(text, key);
  return text;
};
const sidebar = (page, key) => page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: label(key) }).first();

test("the screens where English slipped through read in Portuguese, word by word", { timeout: testTimeout }, async (t) => {
  const seen = {};
  const look = async (page, screen, within) => {
    await settled(page);
    seen[screen] = await englishWordsOn(page, within);
  };
  const problemsOf = [];

  // The play view: the back end's progress, a loader service's status, a pack file's failure and
  // the sign-in dialog's failure.
  {
    const { page, problems } = await open(t, "portuguese");
    problemsOf.push(problems);
    await loaded(page);
    await page.locator(".play-view .play-button").click();
    await nextRequest(page, "launch", { instanceId: "own" });
    await emit(page, "launch://progress", { instance_id: "own", stage: "downloading", message: "Downloading 0/62 files", current: 0, total: 62 });
    await hasText(page.locator("[data-testid=progress-panel]"), "A transferir 0/62 ficheiros");
    await look(page, "play progress");
    const status = 'the launcher process failed: Mojang(Base(Internal { error: Status { code: 503, url: "http://127.0.0.1:9/v2/versions/loader/1.21.4" }, origin: "loader" }))';
    await emit(page, "launch://exited", { instance_id: "own", code: null, error: status, needs_relogin: false, cancelled: false, started: false });
    await hasText(page.locator(".error-banner-plain"), "O serviço do Fabric respondeu 503");
    await look(page, "service status banner");
    const made = { id: "cool", name: "Cool Pack", featured: false, minecraft_version: "1.21.4", loader: "fabric" };
    await page.evaluate((instance) => window.__shell.state.instances.push(instance), made);
    await emit(page, "pack://started", made);
    await hasText(page.locator(".play-name"), "Cool Pack");
    await emit(page, "pack://done", { instance: null, error: "modpack error: cool-pack-1.0.mrpack: network error: download -> 404 Not Found", cancelled: false });
    await hasText(page.locator(".error-banner-plain"), "Não foi possível transferir cool-pack-1.0.mrpack de Cool Pack: o servidor respondeu 404");
    await look(page, "pack file banner");
    const signIn = 'authentication failed: Internal(Request("POST https://127.0.0.1:9/consumers/oauth2/v2.0/devicecode: Couldn\'t connect to server"))';
    await emit(page, "auth://microsoft", { phase: "error", message: signIn });
    await hasText(page.getByRole("dialog"), "Não foi possível contactar 127.0.0.1:9");
    await look(page, "sign-in dialog");
    // A failure of the sign-in of no known form opens with a sentence too.
    await emit(page, "auth://microsoft", { phase: "error", message: 'authentication failed: Unknown("AADSTS50059: tenant not found")' });
    await hasText(page.getByRole("dialog"), "O início de sessão Microsoft falhou");
    await look(page, "sign-in dialog of no known failure");
  }

  // Missing files, the palette, the version list of a new instance.
  {
    const { page, problems } = await open(t, "missing-files%2Bportuguese");
    problemsOf.push(problems);
    await loaded(page);
    await hasText(page.locator(".play-notice-missing"), "Falta 1 ficheiro deste pack");
    await hasText(page.locator(".play-notice-missing"), "Podes jogar sem ele ou tentar transferi-lo de novo.");
    await look(page, "missing files");
    await page.keyboard.press("Control+k");
    await page.locator(".palette-foot").waitFor();
    // The palette's own words, its section titles and rows; the rows' path hints are the command
    // language, whose words are its syntax.
    await look(page, "palette", ".palette-head, .palette-foot, .palette-section-title, .palette-row-label");
    await page.keyboard.press("Escape");
    await page.locator(".palette-foot").waitFor({ state: "detached" });

    await sidebar(page, "sidebar.instances").click();
    await page.getByRole("button", { name: label("instances.newInstance") }).first().click();
    const dialog = page.getByRole("dialog", { name: label("addInstance.newInstance") });
    await dialog.getByText(label("versionPicker.snapshots")).click();
    await nextRequest(page, "minecraft_versions", { includeSnapshots: true });
    await dialog.getByRole("button", { name: label("versionPicker.mcVersion") }).click();
    await hasText(page.getByRole("listbox"), "25w02a (versão de teste)");
    await look(page, "version list");
  }

  // The pack cards and the content cards with their ages and download counts.
  {
    const { page, problems } = await open(t, "packs%2Bportuguese");
    problemsOf.push(problems);
    await loaded(page);
    await sidebar(page, "sidebar.instances").click();
    await page.getByRole("button", { name: label("instances.newInstance") }).first().click();
    const dialog = page.getByRole("dialog", { name: label("addInstance.newInstance") });
    await dialog.getByRole("button", { name: "CurseForge", exact: true }).click();
    await dialog.locator(".hit-row").first().waitFor();
    await look(page, "pack cards");
  }
  {
    const { page, problems } = await open(t, "content%2Bportuguese");
    problemsOf.push(problems);
    await loaded(page);
    await sidebar(page, "sidebar.content").click();
    await page.getByRole("button", { name: label("mods.addContent"), exact: true }).click();
    const browser = page.getByRole("dialog").filter({ has: page.locator(".add-content") });
    await browser.locator(".hit-row").first().waitFor();
    await look(page, "content cards");
  }

  // Counts of the servers screen; the instance settings with the schematic folders' placeholders.
  {
    const { page, problems } = await open(t, "servers%2Bportuguese");
    problemsOf.push(problems);
    await loaded(page);
    await sidebar(page, "sidebar.servers").click();
    await hasText(page.locator(".servers-screen"), "4 servidores");
    await look(page, "servers");
    await sidebar(page, "sidebar.instances").click();
    const card = page.locator('.lx-card[data-instance-id="own"]').first();
    await card.hover();
    await card.locator(".lx-card-settings").click();
    await page.waitForSelector('main[data-view="instance-settings"]');
    await page.locator('input[placeholder="Auto (config/worldedit/schematics quando só houver WorldEdit)"]').first().waitFor();
    await look(page, "instance settings");
  }

  // The launcher settings' language hint, and a Java download that failed.
  {
    const { page, problems } = await open(t, "portuguese");
    problemsOf.push(problems);
    await loaded(page);
    await page.evaluate(() => (window.__shell.state.failing.download_java = "modpack error: GET http://127.0.0.1:9/v3/binary/21/jre: Couldn't connect to server"));
    await sidebar(page, "sidebar.settings").click();
    await page.waitForSelector('main[data-view="settings"]');
    await page.getByRole("button", { name: label("settings.tab.launcher"), exact: true }).click();
    await hasText(page.locator(".settings-screen"), "O português é o idioma predefinido");
    await look(page, "launcher settings");
    await page.getByRole("button", { name: label("settings.tab.java"), exact: true }).click();
    await page.getByRole("button", { name: "Java 21", exact: true }).click();
    await hasText(page.locator(".toast-error"), "Falha ao transferir o Java 21: Não foi possível contactar 127.0.0.1:9");
    await look(page, "Java download toast");
  }

  // The schematic browser's red box.
  {
    const { page, problems } = await open(t, "schematics%2Bportuguese");
    problemsOf.push(problems);
    await loaded(page);
    await page.evaluate(() => {
      const down = "schematic cache: GET http://127.0.0.1:9/home: Couldn't connect to server";
      window.__shell.state.failing.schematics_home = down;
      window.__shell.state.failing.schematics_search = down;
    });
    await sidebar(page, "sidebar.schematics").click();
    await page.getByRole("button", { name: label("schematics.addSchematics") }).click();
    const browser = page.getByRole("dialog").filter({ has: page.locator(".schematic-browser") });
    await hasText(browser.locator(".browse-error"), "Não foi possível contactar 127.0.0.1:9");
    await look(page, "schematic browser");
  }

  assert.deepEqual(
    Object.fromEntries(Object.entries(seen).filter(([, found]) => found.length > 0)),
    {},
  );
  assert.deepEqual(problemsOf.flat(), []);
});

test("in English the same screens show no Portuguese word", { timeout: testTimeout }, async (t) => {
  const englishWordSet = new Set([...english.values()].flatMap(words));
  const portugueseOnly = new Set([...portugueseWords].filter((word) => !englishWordSet.has(word) && !allowed.has(word)));
  const { page, problems } = await open(t, "content%2Bmissing-files");
  await loaded(page);
  const seen = {};
  const englishLabel = (key) => english.get(key);
  for (const [view, key] of views) {
    await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: englishLabel(key) }).first().click();
    await page.waitForSelector(`main[data-view="${view}"]`);
    await settled(page);
    const data = new Set((await dataTexts(page)).flatMap(words));
    const found = (await shownTexts(page)).filter((line) => words(line).some((word) => portugueseOnly.has(word) && !data.has(word)));
    if (found.length > 0) seen[view] = found;
  }
  assert.deepEqual(seen, {});
  assert.deepEqual(problems, []);
});

test("counts take each language's plural forms, and dates the page's language, whatever the system's", { timeout: testTimeout }, async (t) => {
  for (const [scenario, servers, refresh, one, two, played] of [
    ["servers%2Bone-server%2Bdated%2Bportuguese", label("sidebar.servers"), label("servers.refreshStatus"), "1 servidor", "2 servidores", "Última sessão: 29/12/26"],
    ["servers%2Bone-server%2Bdated", "Servers", "Refresh status", "1 server", "2 servers", "Last played 12/29/26"],
  ]) {
    // The browser's own language is English and its region the United States, as under C.UTF-8.
    const { page, problems } = await open(t, scenario, { locale: "en-US" });
    await loaded(page);
    await hasText(page.locator(".play-chips"), played);
    await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: servers }).first().click();
    await hasText(page.locator(".servers-subtitle"), one);
    await page.evaluate(() => window.__shell.state.servers.own.push({ name: "Second", ip: "second.example", icon: null, accept_textures: null, featured: false, starred: false }));
    await page.locator(".servers-screen").getByRole("button", { name: refresh, exact: true }).click();
    await hasText(page.locator(".servers-subtitle"), two);
    assert.deepEqual(problems, []);
  }
});
