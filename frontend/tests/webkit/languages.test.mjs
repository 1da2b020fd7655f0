// The page's language in WebKitGTK, the window's engine: the document's `lang` on the first frame
// and after a change, drop-down lists picked by keyboard in a dialog and in the settings, and one
// digit system and the language's own units on the Arabic and Russian screens.
import assert from "node:assert/strict";
import { test } from "node:test";
import { catalogue, loaded, nextRequest, testTimeout } from "../browser/harness.mjs";
import { webkitSuite } from "./harness.mjs";

const { open } = webkitSuite();

const english = catalogue("en");
const text = (locale, key) => catalogue(locale).get(key) ?? english.get(key);

/** The sidebar's entry of `key` in `locale`, pressed; waits for its view. */
async function nav(page, locale, key, view) {
  await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: text(locale, key) }).first().click();
  await page.waitForSelector(`main[data-view="${view}"]`);
}

const activeElement = (page) =>
  page.evaluate(() => {
    const element = document.activeElement;
    return { role: element?.getAttribute("role") ?? element?.localName, text: element?.textContent?.trim(), active: element?.classList.contains("active") };
  });
const listOpen = (page) => page.evaluate(() => document.querySelector('[role="listbox"]') !== null);

// Each language's tag: the voice a screen reader reads it in.
const tags = [
  ["en", "en"],
  ["pt", "pt-PT"],
  ["ar", "ar"],
  ["ru", "ru"],
  ["fr", "fr"],
  ["nl", "nl"],
  ["en-PT", "en"],
  ["lol", "en"],
];

test("the document's language is the page's from the first frame that shows it", { timeout: testTimeout }, async (t) => {
  for (const [locale, tag] of tags) {
    const { page, problems } = await open(t, `locale-${locale}`);
    await loaded(page);
    // The first frame's callback may still be to come when the start's answers are in.
    await page.waitForFunction(() => window.__firstFrameLang !== undefined);
    const seen = await page.evaluate(() => ({ first: window.__firstFrameLang, all: window.__langSeen, now: document.documentElement.lang }));
    assert.deepEqual({ locale, first: seen.first, now: seen.now }, { locale, first: tag, now: tag });
    // Before the first frame only the page's own default stood (Portuguese, the default language).
    assert.ok(seen.all.every((seenTag) => seenTag === "pt-PT" || seenTag === tag), `${locale}: ${seen.all.join(", ")}`);
    assert.deepEqual(await problems(), []);
  }
});

test("the language picked by keyboard in the settings changes the document's language", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  await nav(page, "en", "sidebar.settings", "settings");
  await page.getByRole("button", { name: "Launcher", exact: true }).click();
  const picker = page.getByRole("button", { name: /^Display language/ });
  await picker.focus();

  // The arrow opens the list on the chosen option; Home, End and the arrows move the active one.
  await page.keyboard.press("ArrowDown");
  await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "option");
  assert.deepEqual(await activeElement(page), { role: "option", text: "English", active: true });
  for (const [key, shown] of [
    ["End", "Русский"],
    ["ArrowDown", "Русский"],
    ["Home", "English"],
    ["ArrowUp", "English"],
    ["ArrowDown", "العربية"],
    // A letter jumps to the next option that starts with it, and on from there.
    ["p", "Pirate Speak"],
    ["p", "Português"],
    ["p", "Pirate Speak"],
  ]) {
    await page.keyboard.press(key);
    assert.deepEqual(await activeElement(page), { role: "option", text: shown, active: true }, `after ${key}`);
  }

  // Escape closes without a change; the focus is back on the control.
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => document.querySelector('[role="listbox"]') === null);
  assert.equal(await page.evaluate(() => document.documentElement.lang), "en");
  assert.ok(await picker.evaluate((element) => element === document.activeElement));

  // Enter opens it again and Space picks: the settings are saved, the page and its `lang` follow.
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "option");
  await page.keyboard.press("End");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.press("Space");
  await nextRequest(page, "save_settings", { settings: { locale: "pt" } });
  await page.waitForFunction(() => document.documentElement.lang === "pt-PT");
  assert.equal(await listOpen(page), false);
  const back = page.getByRole("button", { name: new RegExp(`^${text("pt", "settings.language.field")}`) });
  assert.ok(await back.evaluate((element) => element === document.activeElement), "the focus is back on the control");

  // And back to Arabic, which loads its texts first: `lang` changes once they show.
  await page.keyboard.press("ArrowUp");
  await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "option");
  await page.keyboard.press("Home");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.documentElement.lang === "ar");
  assert.equal(await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: text("ar", "sidebar.settings") }).count(), 1);
  assert.deepEqual(await problems(), []);
});

test("in a dialog a drop-down list is picked by keyboard and Tab moves on from it", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  await page.keyboard.press("Escape");
  await page.waitForSelector('main[data-view="instances"]');
  await page.getByRole("button", { name: "New instance" }).first().focus();
  await page.keyboard.press("Enter");
  const dialog = page.getByRole("dialog", { name: "New instance", exact: true });
  await dialog.waitFor();
  await nextRequest(page, "minecraft_versions");
  const version = dialog.getByRole("button", { name: /^Minecraft version/ });
  await version.focus();
  const shown = () => version.evaluate((element) => element.textContent.trim());
  const before = await shown();

  // Space opens it; the list takes the keys, so Tab never leaves the dialog for it.
  await page.keyboard.press("Space");
  await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "option");
  await page.keyboard.press("End");
  const last = (await activeElement(page)).text;
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.querySelector('[role="listbox"]') === null);
  assert.equal(await shown(), last);
  assert.notEqual(last, before);
  assert.ok(await version.evaluate((element) => element === document.activeElement), "the focus is back on the control");

  // Tab closes the open list without a change and moves on to the control after it, in the dialog.
  const after = await page.evaluate(() => {
    const controls = [...document.querySelectorAll('[role="dialog"] button, [role="dialog"] input, [role="dialog"] [tabindex="0"]')].filter(
      (element) => !element.disabled && element.getClientRects().length > 0,
    );
    const next = controls[controls.indexOf(document.activeElement) + 1];
    next?.setAttribute("data-after-version", "");
    return next?.outerHTML.slice(0, 120);
  });
  await page.keyboard.press("ArrowDown");
  await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "option");
  await page.keyboard.press("Home");
  await page.keyboard.press("Tab");
  await page.waitForFunction(() => document.querySelector('[role="listbox"]') === null);
  assert.equal(await shown(), last);
  assert.ok(await page.evaluate(() => document.activeElement?.hasAttribute("data-after-version")), `the focus moved on to ${after}`);

  // Shift+Tab from there goes back to the control, and Escape on an open list leaves the dialog open.
  await page.keyboard.press("Shift+Tab");
  assert.ok(await version.evaluate((element) => element === document.activeElement));
  await page.keyboard.press("Enter");
  await page.waitForFunction(() => document.activeElement?.getAttribute("role") === "option");
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => document.querySelector('[role="listbox"]') === null);
  assert.equal(await dialog.count(), 1);
  assert.deepEqual(await problems(), []);
});

// Arabic-Indic digits (both of Unicode's sets) and Latin unit symbols.
const arabicDigits = /[\u0660-\u0669\u06f0-\u06f9]/u;
const latinUnits = /\d\s?(?:[KMGT]i?B|ms)\b/u;

/** The screens with the most numbers: the library, the settings' tabs, the quick settings. */
async function numberScreens(page, locale) {
  const screens = [];
  const read = async (name) => screens.push({ name, text: await page.evaluate(() => document.body.innerText) });
  await nav(page, locale, "sidebar.instances", "instances");
  await read("library");
  await nav(page, locale, "sidebar.settings", "settings");
  for (const tab of ["defaults", "java", "launcher"]) {
    await page.getByRole("button", { name: text(locale, `settings.tab.${tab}`), exact: true }).click();
    await read(`settings ${tab}`);
  }
  await nav(page, locale, "sidebar.play", "play");
  await page.locator("main[data-view=play]").getByRole("button", { name: text(locale, "play.customize"), exact: true }).click();
  await page.getByRole("dialog", { name: text(locale, "quickSettings.title"), exact: true }).waitFor();
  await read("quick settings");
  return screens;
}

test("an Arabic screen shows one digit system, and Russian ones the language's units", { timeout: testTimeout }, async (t) => {
  for (const locale of ["ar", "ru"]) {
    const { page, problems } = await open(t, `locale-${locale}%2Bservers`);
    await loaded(page);
    const screens = await numberScreens(page, locale);
    assert.ok(screens.filter((screen) => /\d/u.test(screen.text)).length >= 3, `${locale}: too few screens with numbers`);
    for (const screen of screens) {
      assert.doesNotMatch(screen.text, arabicDigits, `${locale} ${screen.name}`);
      assert.doesNotMatch(screen.text, latinUnits, `${locale} ${screen.name}`);
    }
    assert.deepEqual(await problems(), []);
  }
});
