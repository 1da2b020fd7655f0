// The Screenshots view: the scope and starred filter, the viewer driven by the keyboard with its
// wrap-around, a copy that fails (the stand-in's pictures never load), a deletion from a tile,
// and the pictures of the screen and the viewer in the grey and light themes.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, hasText, loaded, nextRequest, requests, screenshot, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

const tile = (page, name) => page.locator(".shot-tile").filter({ has: page.getByRole("button", { name, exact: true }) });
const tileNames = (page) => page.locator(".shot-tile-open").evaluateAll((nodes) => nodes.map((node) => node.getAttribute("aria-label")));

async function openScreenshots(t, scenario) {
  const opened = await open(t, scenario);
  await loaded(opened.page);
  await opened.page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Screenshots" }).first().click();
  await opened.page.waitForSelector('main[data-view="screenshots"]');
  await hasText(opened.page.locator("main"), "4 captured");
  return opened;
}

test("the viewer walks the shown screenshots by keyboard and wraps at both ends", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openScreenshots(t, "screenshots");
  // Starred first, then newest first; the other instance's one is out of scope.
  const order = ["2025-01-04_09.02.45.png", "2025-01-03_18.20.11.png", "2025-01-02_21.47.03.png", "2025-01-01_00.00.01.png"];
  assert.deepEqual(await tileNames(page), order);

  await page.getByRole("button", { name: order[1], exact: true }).click();
  const viewer = (name) => page.getByRole("dialog", { name, exact: true });
  await hasText(viewer(order[1]), "2/4");
  await nextRequest(page, "screenshot_thumb", { path: `/data/instances/own/minecraft/screenshots/${order[1]}`, large: true });
  for (const [key, name, position] of [
    ["ArrowRight", order[2], "3/4"],
    ["ArrowRight", order[3], "4/4"],
    ["ArrowRight", order[0], "1/4"],
    ["ArrowLeft", order[3], "4/4"],
    ["ArrowLeft", order[2], "3/4"],
  ]) {
    await page.keyboard.press(key);
    await hasText(viewer(name).locator(".shot-viewer-facts"), position);
  }
  // The picture cannot be read here: the copy fails and the button still offers "Copy".
  await viewer(order[2]).getByRole("button", { name: "Copy" }).click();
  await hasText(page.locator(".toast-error"), "Couldn't copy this image");
  assert.equal(await viewer(order[2]).getByRole("button", { name: "Copied" }).count(), 0);
  await viewer(order[2]).getByRole("button", { name: "Open" }).click();
  await nextRequest(page, "open_file", { path: `/data/instances/own/minecraft/screenshots/${order[2]}` });
  await page.keyboard.press("Escape");
  await viewer(order[2]).waitFor({ state: "detached" });
  // Each path and size was asked once.
  const asked = (await requests(page, "screenshot_thumb")).map(({ args }) => `${args.path}|${args.large}`);
  assert.deepEqual(asked.length, new Set(asked).size);
  assert.deepEqual(problems.filter((problem) => !problem.includes("asset://")), []);
});

test("the scope, the starred filter, and a deletion from a tile that opens nothing", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openScreenshots(t, "screenshots");
  await page.getByRole("button", { name: "All", exact: true }).click();
  await hasText(page.locator("main"), "5 captured");
  await tile(page, "2024-12-24_12.00.00.png").waitFor();
  await page.getByRole("button", { name: "Starred", exact: true }).click();
  await hasText(page.locator("main"), "1 captured");

  // Unstarring the viewed entry under the starred filter closes the viewer.
  await page.getByRole("button", { name: "2025-01-04_09.02.45.png", exact: true }).click();
  const viewer = page.getByRole("dialog", { name: "2025-01-04_09.02.45.png" });
  await viewer.getByRole("button", { name: "Starred" }).click();
  await nextRequest(page, "toggle_star", { instanceId: "own", kind: "screenshots", key: "2025-01-04_09.02.45.png" });
  await viewer.waitFor({ state: "detached" });
  await hasText(page.locator("main"), "No screenshots yet");
  await page.getByRole("button", { name: "Starred", exact: true }).click();

  const doomed = tile(page, "2025-01-02_21.47.03.png");
  await doomed.hover();
  await doomed.getByRole("button", { name: "Delete" }).click();
  await nextRequest(page, "delete_screenshot", { instanceId: "own", name: "2025-01-02_21.47.03.png" });
  await hasText(page.locator(".toast"), "Deleted 2025-01-02_21.47.03.png");
  await doomed.waitFor({ state: "detached" });
  assert.equal(await page.getByRole("dialog").count(), 0, "no viewer opened");
  await hasText(page.locator("main"), "4 captured");
  assert.deepEqual(problems.filter((problem) => !problem.includes("asset://")), []);
});

for (const look of ["grey", "light"]) {
  test(`the screenshots screen in the ${look} theme`, { timeout: testTimeout }, async (t) => {
    const { page, problems } = await openScreenshots(t, `screenshots%2B${look}`);
    await page.locator(".shot-tile-failed").first().waitFor();
    await screenshot(page, `screenshots-${look}`);
    await page.getByRole("button", { name: "2025-01-03_18.20.11.png", exact: true }).click();
    await hasText(page.getByRole("dialog", { name: "2025-01-03_18.20.11.png" }), "Couldn't load this image");
    await screenshot(page, `screenshot-viewer-${look}`);
    assert.deepEqual(problems.filter((problem) => !problem.includes("asset://")), []);
  });
}
