// The Worlds view by mouse: the cards' facts and the exact seed on the clipboard, the deletion of
// the world that the instance joins on start (which clears that target), the datapacks of a world
// browsed, installed under a download toast and uninstalled, and the pictures of the screen and
// its dialogs in the grey and light themes.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, emit, hasText, heldRequest, loaded, nextRequest, requests, screenshot, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

const card = (page, name) => page.locator(".world-card").filter({ has: page.locator(".world-card-name", { hasText: name }) });

async function openWorlds(t, scenario) {
  const opened = await open(t, scenario);
  await loaded(opened.page);
  await opened.page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Worlds" }).first().click();
  await opened.page.waitForSelector('main[data-view="worlds"]');
  await hasText(opened.page.locator("main"), "3 worlds");
  return opened;
}

async function openDatapacks(page, world) {
  await card(page, world).getByRole("button", { name: /^Datapacks/ }).click();
  const dialog = page.getByRole("dialog").filter({ has: page.locator(".datapacks-dialog") });
  await dialog.locator(".datapack-list").waitFor();
  return dialog;
}

test("the cards show their facts, starred first, and copy the seed with all its digits", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openWorlds(t, "worlds");
  await page.context().grantPermissions(["clipboard-read", "clipboard-write"]);
  // Starred first, then the most recently played.
  assert.deepEqual(await page.locator(".world-card-name").allTextContents(), ["Hardcore <i>Run</i>", "New World", "Creative Flat"]);
  const hardcore = card(page, "Hardcore");
  await hasText(hardcore, "Hardcore");
  // A hardcore world names no difficulty on its card.
  assert.equal(await hardcore.locator(".world-difficulty").count(), 0);
  await hasText(card(page, "New World").locator(".world-card-facts"), "Survival");
  await hasText(card(page, "New World"), "1h ago");
  await hasText(card(page, "New World"), "18.0 MB");

  await card(page, "New World").locator(".world-seed").click();
  await hasText(page.locator(".toast-success"), "Seed copied");
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), "-4172144997902289642");
  // A seed of 0 is a seed.
  await hasText(hardcore.locator(".world-seed"), "0");
  await hardcore.locator(".world-seed").click();
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) === "0");

  // The detail: "Hardcore" as difficulty, the exact seed again.
  await hardcore.locator(".world-card-name").click();
  const detail = page.getByRole("dialog").filter({ hasText: "Game mode" });
  await hasText(detail, "Hardcore");
  await detail.getByRole("button", { name: /Back up/ }).click();
  await nextRequest(page, "backup_world", { instanceId: "own", world: "Hardcore Run" });
  await hasText(page.locator(".toast-success"), "Backed up “Hardcore <i>Run</i>”");
  await page.keyboard.press("Escape");
  await detail.waitFor({ state: "detached" });

  // Only creative worlds.
  await page.getByRole("button", { name: "Creative", exact: true }).click();
  await page.waitForFunction(() => document.querySelectorAll(".world-card").length === 1);
  await card(page, "Creative Flat").waitFor();
  assert.deepEqual(problems, []);
});

test("deleting the world the instance joins on start removes it and clears that target", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openWorlds(t, "worlds");
  await card(page, "Hardcore").getByRole("button", { name: "More" }).click();
  await page.getByRole("menuitem", { name: "Delete world" }).click();
  const confirm = page.getByRole("dialog", { name: "Delete world?" });
  await hasText(confirm, "“Hardcore <i>Run</i>” will be permanently deleted");
  await confirm.getByRole("button", { name: "Delete", exact: true }).click();
  await nextRequest(page, "delete_world", { instanceId: "own", folder: "Hardcore Run" });
  await hasText(page.locator(".toast-success"), "Deleted “Hardcore <i>Run</i>”");
  await card(page, "Hardcore").waitFor({ state: "detached" });

  const saved = await nextRequest(page, "update_instance", { instance: { id: "own" } });
  assert.equal(saved.args.instance.auto_join ?? null, null);
  assert.equal(await page.evaluate(() => window.__shell.state.instances[0].auto_join ?? null), null);
  await hasText(page.locator("main"), "2 worlds");

  // Deleting a world that the target does not name leaves the target alone.
  await page.evaluate(() => (window.__shell.state.instances[0].auto_join = { kind: "world", folder: "New World" }));
  await page.getByRole("button", { name: "Refresh" }).first().click();
  await card(page, "Creative Flat").getByRole("button", { name: "More" }).click();
  await page.getByRole("menuitem", { name: "Delete world" }).click();
  await page.getByRole("dialog", { name: "Delete world?" }).getByRole("button", { name: "Delete", exact: true }).click();
  await nextRequest(page, "delete_world", { folder: "Creative Flat" });
  await card(page, "Creative Flat").waitFor({ state: "detached" });
  assert.equal((await requests(page, "update_instance")).length, 1);
  assert.deepEqual(problems, []);
});

test("a world's datapacks: browse, install under a download toast, then uninstall", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openWorlds(t, "worlds");
  const dialog = await openDatapacks(page, "New World");
  const installed = dialog.locator(".datapack-list > li");
  assert.equal(await installed.count(), 2);
  await hasText(installed.nth(1), "folder · disabled");
  // A hand-copied folder opens nothing.
  assert.equal(await installed.nth(1).locator(".datapack-name").isDisabled(), true);

  await dialog.getByRole("button", { name: "Browse", exact: true }).click();
  await nextRequest(page, "search_content", { instanceId: "own", projectType: "datapack", source: "modrinth" });
  const hit = (name) => dialog.locator(".hit-row").filter({ has: page.locator(".hit-row-title", { hasText: name }) });
  await hasText(hit("Terralith"), "Installed");
  await hit("Incendium").click();
  await nextRequest(page, "content_versions", { instanceId: "own", projectId: "kqJFAPU9", projectType: "datapack", source: "modrinth" });
  await hasText(dialog, "2.5M downloads · latest 5.4.6");
  const versions = dialog.locator(".version-list li");
  await page.evaluate(() => window.__shell.hold("install_datapack"));
  await versions.first().getByRole("button", { name: "Add" }).click();
  const held = await heldRequest(page, "install_datapack");
  assert.deepEqual({ ...held.args, operationId: typeof held.args.operationId }, { instanceId: "own", world: "New World", source: "modrinth", projectId: "kqJFAPU9", versionId: "inc-56", operationId: "string" });
  const toast = page.locator(".toast-progress").filter({ hasText: "Downloading Incendium" });
  await toast.waitFor();
  await emit(page, "content://progress", { operation_id: held.args.operationId, current: 1, total: 2 });
  await hasText(toast.locator(".toast-percent"), "50%");
  await screenshot(page, "datapack-download-toast");
  await page.evaluate(() => window.__shell.release("install_datapack"));
  await hasText(page.locator(".toast-success"), "Updated in New World");
  await toast.waitFor({ state: "detached" });

  // Back on the results; the installed one a version behind offers the update and uninstalls.
  await hit("Terralith").click();
  await hasText(dialog, "Update available");
  await hasText(dialog.locator(".version-list li").nth(0), "Switch");
  await hasText(dialog.locator(".version-list li").nth(1), "Installed");
  await dialog.getByRole("button", { name: "Uninstall" }).click();
  await nextRequest(page, "remove_datapack", { instanceId: "own", world: "New World", filename: "terralith-2.5.zip" });
  await hasText(page.locator(".toast-success"), "Removed from New World");

  await dialog.getByRole("button", { name: "Installed", exact: true }).click();
  assert.deepEqual(await dialog.locator(".datapack-name").allTextContents(), ["my-tweaks", "Incendium"]);
  // Closing reloads the worlds for their counts.
  const lists = (await requests(page, "list_worlds")).length;
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached" });
  await page.waitForFunction((before) => window.__shell.find("list_worlds").length > before, lists);
  assert.deepEqual(problems, []);
});

for (const look of ["grey", "light"]) {
  test(`the worlds screens in the ${look} theme`, { timeout: testTimeout }, async (t) => {
    const { page, problems } = await openWorlds(t, `worlds%2B${look}`);
    await screenshot(page, `worlds-${look}`);
    await card(page, "New World").locator(".world-card-name").click();
    const detail = page.getByRole("dialog").filter({ hasText: "Game mode" });
    await hasText(detail, "-4172144997902289642");
    await screenshot(page, `world-detail-${look}`);
    await page.keyboard.press("Escape");
    await detail.waitFor({ state: "detached" });

    await card(page, "New World").getByRole("button", { name: "More" }).click();
    await page.getByRole("menuitem", { name: "Delete world" }).waitFor();
    await screenshot(page, `world-menu-${look}`);
    await page.getByRole("menuitem", { name: "Delete world" }).click();
    await page.getByRole("dialog", { name: "Delete world?" }).waitFor();
    await screenshot(page, `world-delete-${look}`);
    await page.keyboard.press("Escape");

    await page.getByRole("button", { name: "Backups", exact: true }).click();
    await hasText(page.getByRole("dialog", { name: "World backups" }), "Creative Flat-2024-12-01_09-30-00.zip");
    await screenshot(page, `world-backups-${look}`);
    await page.keyboard.press("Escape");

    const dialog = await openDatapacks(page, "New World");
    await screenshot(page, `datapacks-installed-${look}`);
    await dialog.getByRole("button", { name: "Browse", exact: true }).click();
    await dialog.locator(".hit-row", { hasText: "Incendium" }).waitFor();
    await screenshot(page, `datapacks-browse-${look}`);
    await dialog.locator(".hit-row", { hasText: "Terralith" }).click();
    await hasText(dialog, "Update available");
    await screenshot(page, `datapack-detail-${look}`);
    assert.deepEqual(problems, []);
  });
}
