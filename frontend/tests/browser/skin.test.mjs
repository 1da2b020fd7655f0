// The skin screen against the double's Microsoft account: the live viewer draws (WebGL runs in
// headless Chromium), the default skins' previews appear, and a PNG made here becomes a preset.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, loaded, nextRequest, screenshot, testTimeout } from "./harness.mjs";

const { open, inkShare } = browserSuite();

async function openSkins(t, scenario) {
  const { page, problems } = await open(t, scenario);
  await loaded(page);
  await page.locator('.sidebar-entry[data-view="skin"], .sidebar-entry:has-text("Skins")').first().click();
  await page.waitForSelector(".skin-screen");
  return { page, problems };
}

const previewsShown = (page, count) =>
  page.waitForFunction((wanted) => document.querySelectorAll('[data-testid="skin-default"] .skin-preview img').length >= wanted, count * 2);

test("the viewer draws, previews appear and an uploaded PNG is saved as a preset", { timeout: testTimeout }, async (t) => {
  const { page } = await openSkins(t, "skins");
  await previewsShown(page, 9);
  // A blank canvas is one colour; the player is many.
  const viewer = await inkShare(await page.locator(".skin-side canvas").screenshot());
  assert.ok(viewer.share > 0.1 && viewer.colours > 10, JSON.stringify(viewer));
  const preview = await inkShare(await page.locator('[data-testid="skin-default"] .skin-preview').first().screenshot());
  assert.ok(preview.share > 0.1, JSON.stringify(preview));

  const png = await page.evaluate(() => {
    const canvas = document.createElement("canvas");
    canvas.width = 64;
    canvas.height = 64;
    const drawing = canvas.getContext("2d");
    drawing.fillStyle = "#cc3333";
    drawing.fillRect(0, 0, 64, 64);
    return canvas.toDataURL("image/png").split(",")[1];
  });
  await page.setInputFiles('[data-testid="skin-upload-input"]', {
    name: "Red.png",
    mimeType: "image/png",
    buffer: Buffer.from(png, "base64"),
  });
  const dialog = page.locator('[role="dialog"]');
  await dialog.waitFor();
  assert.equal(await dialog.locator("input:not([type=file])").inputValue(), "Red");
  await dialog.locator("button", { hasText: /^Save$/ }).click();
  const { args: created } = await nextRequest(page, "create_preset");
  assert.equal(created.name, "Red");
  assert.ok(Array.isArray(created.data) && created.data.length > 0);
  await page.locator('[data-testid="skin-preset"]').waitFor();
});

for (const look of ["grey", "light"]) {
  test(`the skin screen in the ${look} theme`, { timeout: testTimeout }, async (t) => {
    // "+" joins scenarios; escaped, as the query would read a bare one as a space.
    const { page, problems } = await openSkins(t, `skins%2B${look}`);
    await previewsShown(page, 4);
    await screenshot(page, `skin-${look}`);
    assert.deepEqual(problems, []);
  });
}
