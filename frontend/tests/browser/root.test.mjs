// The built front end in a real browser: Debian's Chromium, driven by playwright-core, against
// the build served on 127.0.0.1 under the shell's content-security policy, with a stand-in for
// the shell injected before the bundle (harness.mjs, shell_double.js).
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, nextRequest, requests, screenshot, testTimeout } from "./harness.mjs";

const { open, inkShare } = browserSuite();

test("the root renders and loads its state through the shell channel", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await page.waitForSelector("main[data-view]");
  // The selected instance's status is asked only once the loads have been answered.
  await page.waitForFunction(() =>
    window.__shellRequests.some((r) => r.cmd === "modpack_status" && r.args.instanceId === "own"),
  );
  const commands = await page.evaluate(() => window.__shellRequests.map((r) => r.cmd));
  for (const cmd of ["get_instances", "get_settings", "get_accounts", "get_running", "plugin:app|version", "featured_packs"]) {
    assert.ok(commands.includes(cmd), `${cmd} was not called: ${commands.join(", ")}`);
  }
  // Asked for once, after both outside-request listeners were in place.
  await nextRequest(page, "cli_ready");
  assert.equal((await requests(page, "cli_ready")).length, 1);
  assert.equal(await page.getAttribute("main", "data-view"), "play");
  // The frame's three regions.
  for (const region of ["header[data-vexora-drag-region]", "aside.sidebar", "main.main-area"]) {
    assert.ok(await page.locator(region).isVisible(), `${region} is not shown`);
  }
  assert.deepEqual(problems, []);
});

test("a failed start-up load shows its text, and the page is not blank", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "failing-load");
  const banner = page.locator(".error-banner");
  await banner.waitFor();
  assert.match(await banner.innerText(), /accounts\.json: permission denied \(os error 13\)/);
  const png = await screenshot(page, "failing-load");
  const { share, colours } = await inkShare(png);
  assert.ok(colours > 8 && share > 0.002, `the page looks blank (${colours} colours, ${share} drawn)`);
  assert.deepEqual(problems, []);
});
