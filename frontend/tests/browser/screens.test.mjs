// The main screens by mouse: a new instance in the library's two layouts and its settings, the
// launcher settings, PLAY through the launch events, the advanced layout, and every screen's
// pictures in the grey and light themes.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, emit, hasText, loaded, nextRequest, requests, screenshot, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

const card = (page, id) => page.locator(`.lx-card[data-instance-id="${id}"]`);
const sidebarEntry = (page, label) => page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: label }).first();

/** Escape on the play view leads to the instance library. */
async function openLibrary(page) {
  await page.keyboard.press("Escape");
  await page.waitForSelector('main[data-view="instances"]');
}

async function createOnCustomTab(page) {
  await openLibrary(page);
  await page.getByRole("button", { name: "New instance" }).first().click();
  const dialog = page.getByRole("dialog", { name: "New instance" });
  await hasText(dialog.getByRole("button", { name: "Minecraft version" }), "1.21.4");
  await dialog.getByRole("button", { name: "Create instance" }).click();
  await dialog.waitFor({ state: "detached" });
  await nextRequest(page, "set_active_instance", { instanceId: "custom-2" });
  await page.waitForSelector('main[data-view="play"]');
}

test("the new instance is listed in both layouts and its card's settings save memory and JVM flags", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  await createOnCustomTab(page);
  await hasText(page.locator("main[data-view=play]"), "1.21.4");

  await openLibrary(page);
  await hasText(page.locator(`.lx-cards-grid .lx-card[data-instance-id="custom-2"]`), /Vanilla\s*1\.21\.4/);
  await page.getByRole("button", { name: "Compact view" }).click();
  await page.locator(`.lx-cards-compact .lx-card[data-instance-id="custom-2"]`).waitFor();
  // The layout is remembered for the next visit.
  assert.equal(await page.evaluate(() => localStorage.getItem("lx-instances-compact")), "1");

  await card(page, "custom-2").hover();
  await card(page, "custom-2").locator(".lx-card-settings").click();
  await page.waitForSelector('main[data-view="instance-settings"]');
  await page.getByRole("switch", { name: "Override launcher default" }).click();
  await nextRequest(page, "update_instance", { instance: { id: "custom-2", max_memory_mb: 4096, min_memory_mb: 1024 } });
  // A list's button is named by its label, then the value it shows.
  await page.getByRole("button", { name: /^Preset / }).click();
  await page.getByRole("option", { name: /^Balanced/ }).click();
  const { args } = await nextRequest(page, "update_instance", { instance: { id: "custom-2", max_memory_mb: 4096 } });
  assert.ok(args.instance.extra_jvm_args.includes("-XX:+UseG1GC"), JSON.stringify(args.instance.extra_jvm_args));
  assert.equal(args.instance.minecraft_version, "1.21.4");
  assert.deepEqual(problems, []);
});

test("the settings page saves the default memory and the theme", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  await sidebarEntry(page, "Settings").click();
  await page.waitForSelector('main[data-view="settings"]');

  const maximum = page.getByRole("textbox", { name: "Maximum memory (-Xmx)" });
  await maximum.fill("6144");
  await maximum.press("Enter");
  await nextRequest(page, "save_settings", { settings: { default_max_memory_mb: 6144 } });

  await page.getByRole("button", { name: "Launcher", exact: true }).click();
  await page.getByRole("button", { name: /^Theme / }).click();
  await page.getByRole("option", { name: "Nord" }).click();
  // The second save keeps the first one's memory.
  await nextRequest(page, "save_settings", { settings: { theme: "vizad-nord", accent_color: "#3b82f6", default_max_memory_mb: 6144 } });
  await page.waitForFunction(() => document.documentElement.classList.contains("theme-nord"));
  assert.deepEqual(problems, []);
});

test("PLAY goes through the stage with its percentage, Game running and back", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  const button = page.locator("main[data-view=play] .play-button");
  await hasText(button, "PLAY");
  await button.click();
  await nextRequest(page, "launch", { instanceId: "own" });
  // Hovered, the busy button offers Cancel and the running one Stop: take the pointer away.
  await page.mouse.move(600, 760);

  await emit(page, "launch://progress", { instance_id: "own", stage: "downloading", message: "assets", current: 30, total: 120 });
  assert.equal(await hasText(button, "Downloading"), "Downloading…");
  await hasText(page.locator('[data-testid="progress-panel"] .progress-percent'), "25%");
  await hasText(page.locator('[data-testid="progress-panel"]'), "assets");
  await emit(page, "launch://progress", { instance_id: "own", stage: "launching", message: "", current: 0, total: 0 });
  await hasText(button, "Launching…");

  await emit(page, "launch://started", "own");
  await hasText(button, "Game running");
  await page.locator('[data-testid="progress-panel"]').waitFor({ state: "detached" });
  await button.hover();
  await hasText(button, "Stop game");
  await page.mouse.move(600, 760);

  await emit(page, "launch://exited", { instance_id: "own", started: true, code: 0 });
  await hasText(button, "PLAY");
  assert.deepEqual(problems, []);
});

test("the advanced layout: the rail selects, the tab bar leads and the overlay lists", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "advanced");
  await loaded(page);
  const rail = page.locator(".lx-rail");
  await rail.locator('.lx-card[data-instance-id="own"]').waitFor();
  await rail.locator('.lx-card[data-instance-id="featured-pack"]').click();
  await nextRequest(page, "set_active_instance", { instanceId: "featured-pack" });
  await page.locator(".instance-tab-bar").getByRole("tab", { name: "Overview" }).waitFor();
  await hasText(page.locator("main[data-view=play]"), "Featured");

  await page.locator(".sidebar-instances-title").click();
  const overlay = page.getByRole("dialog", { name: "Instances" });
  await overlay.locator('.lx-cards-compact .lx-card[data-instance-id="own"]').waitFor();
  await screenshot(page, "advanced-overlay");
  await page.keyboard.press("Escape");
  await overlay.waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
});

for (const look of ["grey", "light"]) {
  test(`the main screens in the ${look} theme`, { timeout: testTimeout }, async (t) => {
    // "+" joins scenarios; escaped, as the query would read a bare one as a space.
    const { page, problems } = await open(t, `normal%2B${look}`);
    await loaded(page);
    await screenshot(page, `play-${look}`);

    await openLibrary(page);
    await card(page, "own").waitFor();
    await screenshot(page, `instances-grid-${look}`);
    await page.getByRole("button", { name: "Compact view" }).click();
    await page.locator(".lx-cards-compact").first().waitFor();
    await screenshot(page, `instances-compact-${look}`);

    await page.getByRole("button", { name: "New instance" }).first().click();
    const dialog = page.getByRole("dialog", { name: "New instance" });
    await hasText(dialog.getByRole("button", { name: "Minecraft version" }), "1.21.4");
    await screenshot(page, `add-instance-${look}`);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });

    await card(page, "own").hover();
    await card(page, "own").locator(".lx-card-settings").click();
    await page.waitForSelector('main[data-view="instance-settings"]');
    await page.getByRole("switch", { name: "Override launcher default" }).waitFor();
    await screenshot(page, `instance-settings-${look}`);

    await sidebarEntry(page, "Settings").click();
    await page.waitForSelector('main[data-view="settings"]');
    await page.getByRole("textbox", { name: "Maximum memory (-Xmx)" }).waitFor();
    await screenshot(page, `settings-${look}`);
    assert.equal((await requests(page, "save_settings")).length, 0, "looking saves nothing");
    assert.deepEqual(problems, []);
  });

  test(`the onboarding in the ${look} theme`, { timeout: testTimeout }, async (t) => {
    const { page, problems } = await open(t, `first-start%2B${look}`);
    await loaded(page);
    await hasText(page.locator(".onboarding"), "Welcome to VEXORANE");
    await screenshot(page, `onboarding-${look}`);
    await page.getByRole("button", { name: "Get started" }).click();
    await page.getByRole("button", { name: "Go to step 3" }).click();
    await page.getByRole("button", { name: "Theme" }).waitFor();
    await screenshot(page, `onboarding-theme-${look}`);
    assert.deepEqual(problems, []);
  });
}
