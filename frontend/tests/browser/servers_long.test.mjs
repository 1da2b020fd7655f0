// The Servers view with 1,000 saved servers, each with an icon that the list only names: the
// icons are asked for as the rows show, those on screen first in the order they show, then the
// nearest; none for the rows far from the view, and none for the rows left behind by a jump
// before their turn came.
import assert from "node:assert/strict";
import { test } from "node:test";
import { answerHeld, browserSuite, framesDrawn, hasText, loaded, scrollMain, testTimeout } from "./harness.mjs";

const { open } = browserSuite();
const count = 1000;
// How far beyond the view a row still counts as near (the page's margin, and a row's height).
const near = 240 + 80;

/** The rows whose icons show in the main area, by their place in the list. */
const rowsOnScreen = (page) =>
  page.evaluate(() => {
    const view = document.querySelector(".main-area").getBoundingClientRect();
    return [...document.querySelectorAll(".server-item")].flatMap((row, index) => {
      const box = row.querySelector(".server-icon").getBoundingClientRect();
      return box.bottom > view.top && box.top < view.bottom ? [index] : [];
    });
  });

const brief = (asked) => asked.map(({ row, away }) => `${row}@${away}`).join(" ").slice(0, 400);

/** Asked on screen first in the order shown, then by distance; each once, all near the view. */
function assertViewOrder(asked, shown, where) {
  const rows = asked.map(({ row }) => row);
  assert.equal(new Set(rows).size, rows.length, `${where}: each asked once`);
  assert.deepEqual(rows.slice(0, shown.length), shown, `${where}: the rows on screen first, in order`);
  assert.ok(asked.slice(shown.length).every(({ away }) => away > 0 && away <= near), `${where}: then rows near the view only: ${brief(asked)}`);
  for (let at = shown.length + 1; at < asked.length; at++)
    assert.ok(asked[at].away >= asked[at - 1].away, `${where}: the nearest first: ${brief(asked)}`);
}

test("1,000 servers: icons are asked for only for rows in and near the view, in view order", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, `servers-${count}`, { viewport: { width: 1400, height: 900 } });
  await loaded(page);
  await page.evaluate(() => window.__shell.hold("server_icon"));
  await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Servers" }).first().click();
  await page.waitForSelector('main[data-view="servers"]');
  await hasText(page.locator(".servers-screen"), "1,000 servers");

  // A few at a time: three asked for at the top, none answered yet.
  await page.waitForFunction(() => window.__shell.held("server_icon").length === 3);
  await framesDrawn(page);
  const top = await rowsOnScreen(page);
  assert.ok(top.length >= 5, `rows show at the top (${top.length})`);
  assert.deepEqual((await page.evaluate(() => window.__shell.serverIcons())).map(({ row }) => row), [0, 1, 2]);

  // A jump to the middle while those are asked for: the rows waiting at the top are dropped.
  await scrollMain(page, 0.5);
  const middle = await rowsOnScreen(page);
  assert.ok(Math.abs(middle[0] - count / 2) < 100, `the middle shows row ${middle[0]}`);
  await answerHeld(page, "server_icon", count);
  const asked = (await page.evaluate(() => window.__shell.serverIcons())).slice(3);
  assertViewOrder(asked, middle, "middle");
  assert.ok(asked.length < 3 * middle.length, `${asked.length} asked for ${middle.length} on screen`);
  // The icons that showed are drawn; the rows between the top and the middle never asked.
  const shownRow = page.locator(".server-item").nth(middle[0]);
  assert.match(await shownRow.locator(".server-icon img").getAttribute("src"), /^data:image\/png;base64,iVBOR/);
  assert.equal(await page.locator(".server-item").nth(top.at(-1) + 20).locator(".server-icon img").count(), 0);

  // Back at the top, the rows answered before show at once; only the rest are asked for.
  const before = asked.length + 3;
  await page.evaluate(() => (document.querySelector(".main-area").scrollTop = 0));
  await framesDrawn(page);
  await answerHeld(page, "server_icon", count);
  const again = (await page.evaluate(() => window.__shell.serverIcons())).slice(before);
  assert.ok(again.every(({ row }) => row > 2), `the three answered are not asked again: ${brief(again)}`);
  assertViewOrder(again, top.filter((row) => row > 2), "top");
  assert.deepEqual(problems, []);
});
