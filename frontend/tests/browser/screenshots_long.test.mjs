// The Screenshots view with 10,000 screenshots: a few screens of tiles in the document wherever
// it is scrolled, the focused tile kept while scrolled far away, and after a jump to the bottom
// the thumbnails asked for as the player sees them: what shows first, in order, and nothing of
// the tiles left behind.
import assert from "node:assert/strict";
import { test } from "node:test";
import { answerHeld, browserSuite, framesDrawn, loaded, scrollMain, testTimeout } from "./harness.mjs";

const { open } = browserSuite();
const count = 10_000;
const nameOf = (index) => `shot-${String(index).padStart(5, "0")}.png`;
const indexOf = (name) => Number(/^shot-(\d+)\.png$/.exec(name)[1]);

async function openMany(t, { hold = false } = {}) {
  const opened = await open(t, `screenshots-${count}`, { viewport: { width: 1600, height: 1000 } });
  const { page } = opened;
  await loaded(page);
  if (hold) await page.evaluate(() => window.__shell.hold("screenshot_thumb"));
  await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Screenshots" }).first().click();
  await page.waitForSelector('main[data-view="screenshots"] .shot-tile');
  await framesDrawn(page);
  return opened;
}

/** Scrolls the main area to `share` of its range; gives what the document then holds and shows. */
async function jump(page, share) {
  await scrollMain(page, share);
  return page.evaluate(() => {
    const main = document.querySelector(".main-area");
    const view = main.getBoundingClientRect();
    const tiles = [...main.querySelectorAll(".shot-tile-open")];
    const onScreen = tiles.filter((tile) => {
      const box = tile.getBoundingClientRect();
      return box.bottom > view.top && box.top < view.bottom;
    });
    const probe = document.elementFromPoint(view.left + 60, (view.top + view.bottom) / 2);
    return {
      elements: main.querySelectorAll("*").length,
      tiles: tiles.length,
      onScreen: onScreen.map((tile) => tile.getAttribute("aria-label")),
      middle: probe?.closest(".shot-tile")?.querySelector(".shot-tile-open")?.getAttribute("aria-label") ?? null,
    };
  });
}

test("10,000 screenshots hold a few screens of tiles wherever scrolled, and the focused tile stays", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openMany(t);
  const screens = [];
  for (const [where, share] of [["top", 0], ["middle", 0.5], ["bottom", 1]]) {
    const seen = await jump(page, share);
    screens.push({ where, ...seen });
    assert.ok(seen.onScreen.length >= 8, `${where}: tiles show (${seen.onScreen.length})`);
    assert.ok(seen.tiles <= 3 * seen.onScreen.length, `${where}: ${seen.tiles} tiles drawn for ${seen.onScreen.length} on screen`);
    assert.ok(seen.elements < 1500, `${where}: ${seen.elements} elements in the main area`);
    assert.notEqual(seen.middle, null, `${where}: the middle of the view shows a tile`);
  }
  const [top, middle, bottom] = screens;
  assert.equal(top.onScreen[0], nameOf(0));
  assert.ok(Math.abs(indexOf(middle.middle) - count / 2) < 200, `the middle shows ${middle.middle}`);
  assert.equal(bottom.onScreen.at(-1), nameOf(count - 1));

  // Focus on a tile at the top, then a jump to the bottom: the tile keeps its element and focus.
  await jump(page, 0);
  await page.getByRole("button", { name: nameOf(1), exact: true }).focus();
  const far = await jump(page, 1);
  assert.ok(far.tiles <= 3 * far.onScreen.length + 12, `${far.tiles} tiles drawn with the focused one`);
  assert.deepEqual(
    await page.evaluate(() => [document.activeElement?.getAttribute("aria-label"), document.activeElement?.isConnected]),
    [nameOf(1), true],
  );
  // Tab walks on from it to its own controls, not to the start of the page.
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement?.closest(".shot-tile")?.querySelector(".shot-tile-open")?.getAttribute("aria-label")), nameOf(1));
  assert.deepEqual(problems.filter((problem) => !problem.includes("asset://")), []);
});

test("after a jump to the bottom, thumbnails are asked for on screen first, in order, and none for the tiles left", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openMany(t, { hold: true });
  // Two asked for at the top, none answered yet.
  await page.waitForFunction(() => window.__shell.held("screenshot_thumb").length === 2);
  const before = await page.evaluate(() => window.__shell.thumbnails().length);
  assert.equal(before, 2);
  const shown = (await jump(page, 1)).onScreen;

  await answerHeld(page, "screenshot_thumb", 10 * shown.length);
  const asked = (await page.evaluate(() => window.__shell.thumbnails())).slice(before);
  const names = asked.map(({ path }) => path.split("/").pop());
  assert.ok(asked.every(({ large }) => !large));
  assert.equal(new Set(names).size, names.length, "each asked once");
  // What shows first, in the order it shows; then only the tiles near it.
  const firstOff = asked.findIndex(({ onScreen }) => !onScreen);
  assert.deepEqual(names.slice(0, shown.length), shown);
  assert.ok(firstOff < 0 || firstOff >= shown.length);
  assert.ok(asked.slice(shown.length).every(({ onScreen }) => !onScreen));
  assert.ok(names.every((name) => indexOf(name) >= count - 3 * shown.length), `only tiles near the bottom: ${names.join(" ")}`);
  assert.deepEqual(problems.filter((problem) => !problem.includes("asset://")), []);
});
