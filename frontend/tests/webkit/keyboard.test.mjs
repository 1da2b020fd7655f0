// The Chromium walks of every dialog and of the onboarding, in WebKitGTK (the window's engine) by
// real key actions through WebDriver: Tab and Shift+Tab go round inside each dialog, and the
// focus comes back to the opener when it closes. The page wraps the focus at a layer's ends
// itself, never the engine (which in the window would give the focus to the window).
import assert from "node:assert/strict";
import { test } from "node:test";
import { dialogRound, dialogs, onboardingRound } from "../browser/dialog_walks.mjs";
import { testTimeout } from "../browser/harness.mjs";
import { webkitSuite } from "./harness.mjs";

const { open } = webkitSuite();

const engineWraps = (page) => page.evaluate(() => window.__engineWraps);

for (const entry of dialogs) {
  test(`${entry.name}: the focus moves in, goes round inside and comes back (WebKit)`, { timeout: testTimeout }, async (t) => {
    const { page, problems } = await open(t, entry.scenario);
    await dialogRound(page, entry);
    assert.deepEqual(await engineWraps(page), []);
    assert.deepEqual(await problems(), []);
  });
}

test("from a first start the onboarding holds the focus and the keys until it is finished (WebKit)", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "first-start");
  await onboardingRound(page);
  assert.deepEqual(await engineWraps(page), []);
  assert.deepEqual(await problems(), []);
});
