// The focus by keyboard in every dialog and in the onboarding: each one, opened from its opener,
// takes the focus, keeps Tab and Shift+Tab going round inside it (nothing under it is reached),
// and gives the focus back to its opener when it closes (by Escape or by its close button).
import assert from "node:assert/strict";
import { test } from "node:test";
import { dialogRound, dialogs, onboardingRound } from "./dialog_walks.mjs";
import { browserSuite, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

for (const entry of dialogs) {
  test(`${entry.name}: the focus moves in, goes round inside and comes back`, { timeout: testTimeout }, async (t) => {
    const { page, problems } = await open(t, entry.scenario);
    await dialogRound(page, entry);
    assert.deepEqual(problems, []);
  });
}

test("from a first start the onboarding holds the focus and the keys until it is finished", { timeout: testTimeout }, async (t) => {
  // A fresh data folder: no account, no finished onboarding, nothing in the page's storage.
  const { page, problems } = await open(t, "first-start");
  await onboardingRound(page);
  assert.deepEqual(problems, []);
});
