// The Content view with 2,000 mods: a few screens of rows in the document wherever it is
// scrolled, the focused row kept while scrolled far away, End reaching the last row, and the
// search working on the whole list.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, framesDrawn, loaded, scrollMain, testTimeout } from "./harness.mjs";

const { open } = browserSuite();
const count = 2000;
const titleOf = (index) => `Mod ${String(index).padStart(4, "0")}`;
const indexOf = (title) => Number(/^Mod (\d+)$/.exec(title)[1]);

/** What the main area holds and shows, after it was scrolled to `share` of its range (null: left as it is). */
async function seen(page, share = null) {
  if (share !== null) await scrollMain(page, share);
  else await framesDrawn(page);
  return page.evaluate(() => {
    const main = document.querySelector(".main-area");
    const view = main.getBoundingClientRect();
    const rows = [...main.querySelectorAll(".content-list > .content-item")];
    const onScreen = rows.filter((row) => {
      const box = row.getBoundingClientRect();
      return box.bottom > view.top && box.top < view.bottom;
    });
    const probe = document.elementFromPoint(view.left + view.width / 2, view.bottom - 20);
    return {
      elements: main.querySelectorAll("*").length,
      rows: rows.length,
      onScreen: onScreen.map((row) => row.querySelector(".content-row-title").textContent),
      nearBottom: probe?.closest(".content-item")?.querySelector(".content-row-title")?.textContent ?? null,
    };
  });
}

test("2,000 mods hold a few screens of rows wherever scrolled; the focused row, End and the search work as with a short list", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "content-2000", { viewport: { width: 1400, height: 900 } });
  await loaded(page);
  await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Content" }).first().click();
  await page.waitForSelector('main[data-view="mods"] .content-item');

  const screens = [];
  for (const [where, share] of [["top", 0], ["middle", 0.5], ["bottom", 1]]) {
    const now = await seen(page, share);
    screens.push(now);
    assert.ok(now.onScreen.length >= 8, `${where}: rows show (${now.onScreen.length})`);
    assert.ok(now.rows <= 3 * now.onScreen.length, `${where}: ${now.rows} rows drawn for ${now.onScreen.length} on screen`);
    assert.ok(now.elements < 1500, `${where}: ${now.elements} elements in the main area`);
    // No gap of rows not yet drawn at the foot of the view.
    assert.notEqual(now.nearBottom, null, `${where}: the foot of the view shows a row`);
  }
  const [top, middle, bottom] = screens;
  assert.equal(top.onScreen[0], titleOf(0));
  assert.ok(Math.abs(indexOf(middle.onScreen[0]) - count / 2) < 50, `the middle shows ${middle.onScreen[0]}`);
  assert.equal(bottom.onScreen.at(-1), titleOf(count - 1));

  // A row's control keeps its element and its focus while the list is scrolled far away, and Tab
  // goes on to the row's next control.
  await seen(page, 0);
  await page.getByRole("button", { name: `Remove ${titleOf(1)}`, exact: true }).focus();
  const far = await seen(page, 1);
  assert.ok(far.rows <= 3 * far.onScreen.length + 3, `${far.rows} rows drawn with the focused one`);
  assert.deepEqual(await page.evaluate(() => [document.activeElement?.getAttribute("aria-label"), document.activeElement?.isConnected]), [`Remove ${titleOf(1)}`, true]);
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement?.getAttribute("aria-label")), `Disable ${titleOf(1)}`);

  // Home and End from a row's control reach the first and the last row at once.
  await page.keyboard.press("Home");
  assert.equal((await seen(page)).onScreen[0], titleOf(0));
  await page.keyboard.press("End");
  assert.equal((await seen(page)).onScreen.at(-1), titleOf(count - 1));

  // The search filters the whole list, not the rows drawn.
  await page.locator(".content-search input").fill("Mod 19");
  await page.waitForFunction(() => {
    const titles = [...document.querySelectorAll(".content-list .content-row-title")].map((title) => title.textContent);
    return titles.length > 0 && titles.every((title) => title.startsWith("Mod 19"));
  });
  const found = [await seen(page, 0), await seen(page, 1)];
  assert.deepEqual([found[0].onScreen[0], found[1].onScreen.at(-1)], [titleOf(1900), titleOf(1999)]);
  assert.notEqual(found[1].nearBottom, null);
  assert.deepEqual(problems, []);
});
