// The frame in each of its looks: theme classes, contrast, pseudo-localised and Arabic texts.
// With VEXORA_SCREENSHOT_DIR set, each look is saved there as a picture to be looked at.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { browserSuite, hasText, loaded, screenshot, testTimeout } from "./harness.mjs";

const { open, inkShare } = browserSuite();

const arabic = JSON.parse(readFileSync(new URL("../../src/i18n/locales/ar.json", import.meta.url), "utf8"));

const playEntry = (page) => page.locator(".sidebar-nav .sidebar-entry").nth(1);
const rootClasses = (page) => page.evaluate(() => [...document.documentElement.classList]);
const token = (page, name) =>
  page.evaluate((property) => getComputedStyle(document.documentElement).getPropertyValue(property).trim(), name);

const looks = [
  {
    name: "grey",
    async check(page) {
      assert.ok((await rootClasses(page)).includes("theme-grey"));
      assert.equal(await token(page, "--color-ink-900"), "#202327");
    },
  },
  {
    name: "light",
    async check(page) {
      assert.ok((await rootClasses(page)).includes("theme-light"));
    },
  },
  {
    name: "high-contrast",
    async check(page) {
      const classes = await rootClasses(page);
      assert.ok(classes.includes("theme-contrast"), `${classes}`);
    },
  },
  {
    name: "pseudo",
    async check(page) {
      await hasText(playEntry(page), /^Xxxx$/);
      await hasText(page.locator(".account-button"), "Xxxxxx xxxxxxxx");
      // Names are data, never pseudo-localised.
      await hasText(page.locator(".account-button"), "Steve");
    },
  },
  {
    name: "arabic",
    async check(page) {
      await hasText(playEntry(page), arabic.sidebar.play);
      // Left to right in every language.
      assert.equal(await page.evaluate(() => getComputedStyle(document.body).direction), "ltr");
    },
  },
];

for (const look of looks) {
  test(`the frame in the ${look.name} look`, { timeout: testTimeout }, async (t) => {
    const { page, problems } = await open(t, look.name);
    await loaded(page);
    await page.locator(".account-button").waitFor();
    await look.check(page);
    const { share, colours } = await inkShare(await screenshot(page, `frame-${look.name}`));
    assert.ok(colours > 8 && share > 0.002, `the page looks blank (${colours} colours, ${share} drawn)`);

    // The palette and the accounts dialog over the frame, in the same look.
    await page.keyboard.press("Control+k");
    await page.locator(".palette-panel").waitFor();
    await page.keyboard.type("launch");
    await page.locator('.palette-body [aria-selected="true"]').waitFor();
    await screenshot(page, `palette-${look.name}`);
    await page.keyboard.press("Escape");
    await page.locator(".palette-panel").waitFor({ state: "detached" });
    await page.locator(".account-button").click();
    await page.locator(".accounts-body").waitFor();
    await screenshot(page, `accounts-${look.name}`);
    assert.deepEqual(problems, []);
  });
}
