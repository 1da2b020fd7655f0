// The add-instance dialog's Custom tab and the first start's onboarding, by mouse.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, hasText, loaded, nextRequest, screenshot, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

test("Custom creates a vanilla instance of the newest release and selects it", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  // Escape on the play view leads to the instance library, whose add button opens the dialog.
  await page.keyboard.press("Escape");
  await page.waitForSelector('main[data-view="instances"]');
  await page.getByRole("button", { name: "New instance" }).first().click();
  const dialog = page.getByRole("dialog", { name: "New instance" });
  await dialog.waitFor();
  await hasText(dialog.getByRole("button", { name: "Minecraft version" }), "1.21.4");
  await screenshot(page, "add-instance-custom");
  await dialog.getByRole("button", { name: "Create instance" }).click();
  const created = await nextRequest(page, "create_custom_instance");
  assert.deepEqual(created.args, { name: "", minecraftVersion: "1.21.4", loader: "vanilla", loaderVersion: "stable" });
  await dialog.waitFor({ state: "detached" });
  await nextRequest(page, "set_active_instance", { instanceId: "custom-2" });
  await page.waitForSelector('main[data-view="play"]');
  assert.deepEqual(problems, []);
});

test("the onboarding of a first start adds an offline account and is finished once", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "first-start");
  await loaded(page);
  const wizard = page.locator(".onboarding");
  await hasText(wizard, "Welcome to VEXORANE");
  await screenshot(page, "onboarding-welcome");
  await page.getByRole("button", { name: "Get started" }).click();
  await page.getByRole("button", { name: "Go to step 3" }).click();
  await page.getByRole("button", { name: "Theme" }).click();
  await page.getByRole("option", { name: "Nord" }).click();
  const saved = await nextRequest(page, "save_settings");
  assert.equal(saved.args.settings.theme, "vizad-nord");
  assert.equal(saved.args.settings.accent_color, "#3b82f6");
  await page.getByRole("button", { name: "Go to step 9" }).click();
  await page.getByRole("textbox", { name: "Username" }).fill("Steve");
  await page.getByRole("button", { name: "Add", exact: true }).click();
  await nextRequest(page, "add_offline_account", { username: "Steve" });
  await hasText(wizard.locator(".onboarding-accounts"), "Steve");
  await screenshot(page, "onboarding-signin");
  await page.getByRole("button", { name: "Go to step 10" }).click();
  await page.getByRole("button", { name: "Finish" }).click();
  await wizard.waitFor({ state: "detached" });
  assert.equal(await page.evaluate(() => localStorage.getItem("lx-onboarded")), "1");
  assert.deepEqual(problems, []);
});
