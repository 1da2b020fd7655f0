// The default language through the main screens: with the locale "pt" no text of the English
// catalogue shows anywhere, since Portuguese holds every key. Texts the two languages write alike
// ("Mods", product names) cannot tell, so only those that differ are looked for.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { browserSuite, loaded, testTimeout } from "./harness.mjs";

const { open } = browserSuite();
const locales = join(dirname(fileURLToPath(import.meta.url)), "../../src/i18n/locales");

function flat(node, prefix = "", out = new Map()) {
  for (const [name, value] of Object.entries(node)) {
    const key = prefix ? `${prefix}.${name}` : name;
    if (value !== null && typeof value === "object") flat(value, key, out);
    else out.set(key, String(value));
  }
  return out;
}

const english = flat(JSON.parse(readFileSync(join(locales, "en.json"), "utf8")));
const portuguese = flat(JSON.parse(readFileSync(join(locales, "pt.json"), "utf8")));

/** A catalogue text as a whole-line pattern: placeholders match anything, the rest as written. */
function linePattern(text) {
  const parts = text.trim().split(/\{\w+\}/).map((part) => part.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"));
  return new RegExp(`^${parts.join(".+")}$`);
}

// Only texts that differ from their Portuguese ones and hold a word of their own.
const englishOnly = [...english]
  .filter(([key, text]) => portuguese.get(key)?.trim() !== text.trim() && /[A-Za-z]{3}/.test(text.replace(/\{\w+\}/g, "")))
  .map(([key, text]) => ({ key, text, pattern: linePattern(text) }));

/** Every line of visible text, and every placeholder, tooltip and accessible name of the view. */
async function shownTexts(page) {
  return page.evaluate(() => {
    const texts = document.body.innerText.split("\n").map((line) => line.trim()).filter(Boolean);
    for (const element of document.querySelectorAll("[placeholder], [title], [aria-label]")) {
      for (const name of ["placeholder", "title", "aria-label"]) {
        const value = element.getAttribute(name);
        if (value) texts.push(value.trim());
      }
    }
    return texts;
  });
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

/**
 * Waits until the view's lists and answers have settled: three animation frames in a row in
 * which the page sent no request and its text stayed the same. The double answers within a
 * frame, so an answer still on its way shows as a change.
 */
async function settled(page) {
  for (;;) {
    const quiet = await page.evaluate(async () => {
      const sent = window.__shellRequests.length;
      const text = document.body.innerText;
      for (let frame = 0; frame < 3; frame++) await new Promise((done) => requestAnimationFrame(done));
      return window.__shellRequests.length === sent && document.body.innerText === text;
    });
    if (quiet) return;
  }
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
