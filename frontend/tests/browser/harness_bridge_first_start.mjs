// The first start against the real back end on a data folder of its own, fresh: the back end
// holds no account, so the onboarding opens, takes the focus and keeps it, with the window's
// regions under it (the title bar's buttons among them) out of the keyboard's reach.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { finishOnboarding, focusWalk, testTimeout } from "./harness.mjs";
import { startBridge } from "./harness_bridge_shell.mjs";

let bridge;
before(async () => {
  bridge = await startBridge();
});
after(() => bridge?.close());

test("a fresh data folder opens the onboarding, which holds the focus until it is finished", { timeout: testTimeout }, async (t) => {
  assert.deepEqual((await bridge.call("get_accounts")).accounts, []);
  const { page, problems } = await bridge.open(t, { firstStart: true });
  const wizard = page.getByRole("dialog", { name: "Welcome to VEXORANE" });
  await wizard.waitFor();
  await page.waitForFunction((element) => element.contains(document.activeElement), await wizard.elementHandle());
  assert.equal(await page.locator(".app-shell").getAttribute("inert"), "");
  const forwards = await focusWalk(page, wizard, "Tab");
  assert.deepEqual(await focusWalk(page, wizard, "Shift+Tab"), forwards.reverse());

  await finishOnboarding(page, wizard);
  assert.equal(await page.locator(".app-shell").getAttribute("inert"), null);
  assert.equal(await page.evaluate(() => document.activeElement?.closest("main[data-view]") !== null), true);
  assert.deepEqual(problems, []);
});
