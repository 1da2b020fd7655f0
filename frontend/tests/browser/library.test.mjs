// The instance library with 1,000 instances: it holds fewer than twice the elements of a full
// screen of cards wherever it is scrolled, its tag filter finds a card far down the list, and
// Tab walks the cards in their order past the ones drawn at first.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, framesDrawn, loaded, scrollMain, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

/** The page on the double's library of `size` instances, showing the library. */
async function openLibrary(t, size) {
  const opened = await open(t, `library-${size}`);
  const { page } = opened;
  await loaded(page);
  await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Instances" }).first().click();
  await page.waitForSelector('main[data-view="instances"] .lx-card[data-instance-id]');
  await quiet(page);
  return opened;
}

/** Fonts in and two frames drawn, so that the window has followed the last change. */
async function quiet(page) {
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  await framesDrawn(page);
}

const elements = (page) => page.evaluate(() => document.querySelectorAll("*").length);

/** Scrolls the main area to `share` of its scroll range and gives what the view then shows. */
async function scrollTo(page, share) {
  await scrollMain(page, share);
  await quiet(page);
  return page.evaluate(() => {
    const main = document.querySelector(".main-area").getBoundingClientRect();
    // A probe may fall between two rows; the one 120 px lower does not.
    const cardAt = (y) =>
      document.elementFromPoint(main.left + 80, y)?.closest(".lx-card[data-instance-id]")?.dataset.instanceId ??
      document.elementFromPoint(main.left + 80, y + 120)?.closest(".lx-card[data-instance-id]")?.dataset.instanceId ??
      null;
    return { nearTop: cardAt(main.top + 120), middle: cardAt((main.top + main.bottom) / 2) };
  });
}

/** The cards of "Your instances" in the order the library gives them: pinned first. */
const ownOrder = (page) =>
  page.evaluate(() => {
    const own = window.__shell.state.instances.filter((instance) => !instance.featured && instance.folder_id === null);
    const pinnedFirst = [...own.filter((instance) => instance.pinned), ...own.filter((instance) => !instance.pinned)];
    return pinnedFirst.map((instance) => instance.id);
  });

/** The card that holds the focus, and whether the focused element lies inside the view. */
const focus = (page) =>
  page.evaluate(() => {
    const active = document.activeElement;
    const view = document.querySelector(".main-area").getBoundingClientRect();
    const box = active.getBoundingClientRect();
    return {
      card: active.closest(".lx-card[data-instance-id]")?.dataset.instanceId ?? null,
      inView: box.top >= view.top - 1 && box.bottom <= view.bottom + 1,
    };
  });

const fewer = "the library of 1,000 instances holds fewer than twice the elements of a full screen of cards";
test(fewer, { timeout: testTimeout }, async (t) => {
  const few = await openLibrary(t, 13);
  // Thirteen cards fill the screen: the last one ends below the view.
  const filled = await few.page.evaluate(() => {
    const cards = [...document.querySelectorAll(".lx-card[data-instance-id]")];
    const view = document.querySelector(".main-area").getBoundingClientRect();
    return cards[cards.length - 1].getBoundingClientRect().bottom > view.bottom;
  });
  assert.ok(filled, "13 instances do not fill the screen");
  const screenful = await elements(few.page);

  const { page, problems } = await openLibrary(t, 1000);
  const order = await ownOrder(page);
  for (const share of [0, 0.3, 0.6, 1]) {
    const shown = await scrollTo(page, share);
    const count = await elements(page);
    assert.ok(count < 2 * screenful, `${count} elements scrolled to ${share}, against ${screenful} for a full screen`);
    // Inside "Your instances" the view is full of drawn cards.
    if (share > 0 && share < 1) assert.ok(shown.nearTop && shown.middle, `no card in view at ${share}: ${JSON.stringify(shown)}`);
  }
  // At the end: the last card of the last open folder.
  const lastTech = await page.evaluate(
    () => window.__shell.state.instances.filter((instance) => instance.folder_id === "f-tech").pop().id,
  );
  assert.ok(await page.locator(`.lx-card[data-instance-id="${lastTech}"]`).isVisible());
  // Just above the first folder: the end of "Your instances", with its "New instance" tile.
  await page.locator(".lx-folder-head").first().evaluate((head) => {
    head.scrollIntoView({ block: "start" });
    document.querySelector(".main-area").scrollTop -= 300;
  });
  await quiet(page);
  const own = page.locator(".lx-section").filter({ hasText: "Your instances" });
  assert.ok(await own.locator(`.lx-card[data-instance-id="${order[order.length - 1]}"]`).isVisible());
  assert.ok(await own.locator(".lx-new-tile").isVisible());
  assert.ok((await elements(page)) < 2 * screenful);
  assert.deepEqual(few.problems, []);
  assert.deepEqual(problems, []);
});

test("the tag filter finds a card far down the library, and clearing it draws the top again", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openLibrary(t, 1000);
  const needle = await page.evaluate(() => window.__shell.state.instances.find((instance) => instance.tags?.includes("needle")).id);
  assert.equal(await page.locator(`.lx-card[data-instance-id="${needle}"]`).count(), 0);

  await page.locator(".lx-tag-row .lx-chip").filter({ hasText: "needle" }).click();
  await page.locator(`.lx-card[data-instance-id="${needle}"]`).waitFor();
  await quiet(page);
  const drawn = await page.locator("main .lx-card[data-instance-id]").evaluateAll((cards) => cards.map((card) => card.dataset.instanceId));
  assert.deepEqual(drawn, [needle]);
  assert.ok(await page.locator(`.lx-card[data-instance-id="${needle}"]`).isVisible());

  await page.getByRole("button", { name: "Clear" }).click();
  await page.locator('.lx-card[data-instance-id="featured-pack"]').waitFor();
  await quiet(page);
  assert.equal(await page.locator(`.lx-card[data-instance-id="${needle}"]`).count(), 0);
  assert.deepEqual(problems, []);
});

const walk = "Tab walks the library's cards in order past those drawn at first, and comes back to a card scrolled away";
test(walk, { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openLibrary(t, 1000);
  const order = await ownOrder(page);
  const own = page.locator(".lx-section").filter({ hasText: "Your instances" });
  const drawnAtFirst = await own.locator(".lx-card[data-instance-id]").count();
  const goal = drawnAtFirst + 12;
  assert.ok(goal < order.length);

  await page.locator(`.lx-card[data-instance-id="${order[0]}"] .lx-card-name`).focus();
  const visited = [order[0]];
  while (visited.length <= goal) {
    await page.keyboard.press("Tab");
    const now = await focus(page);
    assert.ok(now.inView, `the focus left the view at ${now.card}`);
    if (now.card !== visited[visited.length - 1]) visited.push(now.card);
  }
  assert.deepEqual(visited, order.slice(0, visited.length));

  // Scrolled back to the top, the focused card stays drawn, and Shift+Tab from it lands in view.
  const held = visited[visited.length - 1];
  await scrollTo(page, 0);
  assert.equal((await focus(page)).card, held);
  await page.keyboard.press("Shift+Tab");
  const back = await focus(page);
  assert.ok(back.inView && [held, visited[visited.length - 2]].includes(back.card), JSON.stringify(back));
  assert.deepEqual(problems, []);
});

/**
 * From now on, the main area's scroll position in each frame where probes down the middle of the
 * view meet a stretch the window has not drawn; `emptyFrames` gives them. Each frame is probed as
 * it is about to be painted, after its animation callbacks and layout: when a new observation's
 * first report comes.
 */
const recordEmptyFrames = (page) =>
  page.evaluate(() => {
    window.__emptyFrames = [];
    const probe = () => {
      const main = document.querySelector(".main-area");
      const view = main.getBoundingClientRect();
      const empty = [0.2, 0.4, 0.6, 0.8].some((share) =>
        document.elementFromPoint(view.left + 80, view.top + view.height * share)?.classList.contains("lx-cards-spacer"),
      );
      if (empty) window.__emptyFrames.push(main.scrollTop);
    };
    const next = () =>
      requestAnimationFrame(() => {
        const observer = new ResizeObserver(() => {
          observer.disconnect();
          probe();
          next();
        });
        observer.observe(document.documentElement);
      });
    next();
  });
const emptyFrames = (page) => page.evaluate(() => window.__emptyFrames);

/** Whether the card `id` lies wholly inside the main area's view. */
const placed = (page, id) =>
  page.evaluate((want) => {
    const card = document.querySelector(`main .lx-card[data-instance-id="${want}"]`);
    if (!card) return null;
    const view = document.querySelector(".main-area").getBoundingClientRect();
    const box = card.getBoundingClientRect();
    return { inView: box.top >= view.top - 1 && box.bottom <= view.bottom + 1 };
  }, id);

/** Presses `key` until the card `id` is in view, up to `most` times; the presses it took. */
async function pressesTo(page, key, id, most) {
  for (let press = 1; press <= most; press++) {
    await page.keyboard.press(key);
    await page.waitForTimeout(250);
    await quiet(page);
    if ((await placed(page, id))?.inView) return press;
  }
  return Infinity;
}

test("with the focus in a card, one End shows the library's last card and one Home its first", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openLibrary(t, 1000);
  const last = await page.evaluate(() => window.__shell.state.instances.filter((instance) => instance.folder_id === "f-tech").pop().id);
  await page.locator('.lx-card[data-instance-id="featured-pack"] .lx-card-name').focus();
  await recordEmptyFrames(page);

  assert.equal(await pressesTo(page, "End", last, 20), 1);
  // The area is at its end: below the card only the collapsed last folder's header.
  const rest = await page.evaluate(() => {
    const main = document.querySelector(".main-area");
    return main.scrollHeight - main.clientHeight - main.scrollTop;
  });
  assert.ok(rest < 1, `${rest} px left to scroll`);
  assert.equal(await page.evaluate(() => document.activeElement.closest(".lx-card")?.dataset.instanceId), "featured-pack");

  assert.equal(await pressesTo(page, "Home", "featured-pack", 20), 1);
  assert.equal(await page.evaluate(() => document.querySelector(".main-area").scrollTop), 0);
  assert.deepEqual(await emptyFrames(page), [], "frames with an undrawn stretch in view, by scroll position");
  assert.deepEqual(problems, []);
});

test("paging down the library draws each view before the frame shows it", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openLibrary(t, 1000);
  await page.locator('.lx-card[data-instance-id="featured-pack"] .lx-card-name').focus();
  await recordEmptyFrames(page);
  for (let press = 0; press < 16; press++) {
    await page.keyboard.press("PageDown");
    await page.waitForTimeout(60);
  }
  await quiet(page);
  assert.ok((await page.evaluate(() => document.querySelector(".main-area").scrollTop)) > 5000, "PageDown did not scroll");
  assert.deepEqual(await emptyFrames(page), [], "frames with an undrawn stretch in view, by scroll position");
  assert.deepEqual(problems, []);
});
