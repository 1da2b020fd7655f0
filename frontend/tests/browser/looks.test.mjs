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

test("the pixel font tells C from O and 2 from 8 at every size the titles use", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  // The faces load when text needs them: a title in the pixel family is on the page.
  await page.evaluate(async () => {
    const family = getComputedStyle(document.documentElement).getPropertyValue("--font-mc");
    await document.fonts.load(`16px ${family}`, "CO28");
    await document.fonts.load(`bold 16px ${family}`, "CO28");
  });
  const apart = await page.evaluate(() => {
    const family = getComputedStyle(document.documentElement).getPropertyValue("--font-mc");
    const canvas = document.createElement("canvas");
    canvas.width = canvas.height = 64;
    const g = canvas.getContext("2d", { willReadFrequently: true });
    const ink = (font, glyph) => {
      g.clearRect(0, 0, 64, 64);
      g.font = font;
      g.fillText(glyph, 8, 46);
      const { data } = g.getImageData(0, 0, 64, 64);
      return Array.from({ length: 64 * 64 }, (_, at) => data[at * 4 + 3] / 255);
    };
    const found = [];
    // 0.75rem to 1.75rem: the title bar's name up to the play view's instance name.
    for (const size of [12, 14, 16, 18, 20, 24, 28])
      for (const weight of ["normal", "bold"])
        for (const [a, b] of [["C", "O"], ["2", "8"]]) {
          const font = `${weight} ${size}px ${family}`;
          const x = ink(font, a);
          const y = ink(font, b);
          const differ = x.reduce((sum, value, at) => sum + Math.abs(value - y[at]), 0);
          const most = Math.max(x.reduce((s, v) => s + v, 0), y.reduce((s, v) => s + v, 0));
          found.push({ font, pair: a + b, share: differ / most });
        }
    return found;
  });
  const close = apart.filter((entry) => entry.share < 0.25);
  assert.deepEqual(close, [], "glyphs that read as one another");
  assert.deepEqual(problems, []);
});
