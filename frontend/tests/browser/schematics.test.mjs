// The Schematics view by mouse: a conversion whose toast follows only its own progress events,
// the schematic browser's home lists and detail, the download watcher importing a file once two
// scans agree on its size, and the pictures of the page and its dialogs in the grey and light
// themes.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, emit, hasText, heldRequest, loaded, nextRequest, requests, screenshot, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

const folder = "/data/instances/own/minecraft/schematics";
const row = (page, title) => page.locator(".schematic-item").filter({ has: page.locator(".schematic-row-title", { hasText: title }) });
// A row's own controls are reached by their labels.
const option = (dialog, format) => dialog.locator(".file-type-option").filter({ has: dialog.page().locator(".file-type-name", { hasText: new RegExp(`^\\.${format}(?![a-z])`) }) });
const control = (row, label) => row.locator(`button[aria-label="${label}"]`);

async function openSchematics(t, scenario) {
  const opened = await open(t, scenario);
  await loaded(opened.page);
  await opened.page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Schematics" }).first().click();
  await opened.page.waitForSelector('main[data-view="schematics"]');
  await hasText(opened.page.locator(".schematics-screen, main"), "4 installed schematics");
  return opened;
}

async function openBrowser(page) {
  await page.getByRole("button", { name: "Add Schematics" }).click();
  // Its title names the shown schematic once a detail opens.
  const dialog = page.getByRole("dialog").filter({ has: page.locator(".schematic-browser") });
  await hasText(dialog, "Trending");
  return dialog;
}

test("the rows show their sources and formats, and a conversion's toast follows its own progress", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openSchematics(t, "schematics");
  // Tabs in the order of first appearance, with counts.
  await hasText(page.locator(".schematics-head"), /All\s*4/);
  await hasText(page.locator(".schematics-head"), /CreateMod\s*2/);
  await hasText(page.locator(".schematics-head"), /Local\s*2/);
  await hasText(row(page, "Train Station").locator(".schematic-format"), "Converted .nbt → .schem");
  await hasText(row(page, "Windmill"), "A working <b>windmill</b>");
  assert.equal(await control(row(page, "shrine"), "Convert schematic").count(), 0, "an .mcstructure file cannot be converted");
  await hasText(row(page, "my-house"), "Local");

  await control(row(page, "Windmill"), "Convert schematic").click();
  const chooser = page.getByRole("dialog", { name: "Choose file type" });
  await hasText(chooser, "Convert Windmill to another file type.");
  // The three convertible formats other than the row's own.
  assert.deepEqual(await chooser.locator(".file-type-name").evaluateAll((nodes) => nodes.map((node) => node.textContent.trim())), [".schem", ".litematic", ".schematic"]);
  await page.evaluate(() => window.__shell.hold("convert_schematic"));
  await option(chooser, "schem").click();
  await chooser.waitFor({ state: "detached" });
  const held = await heldRequest(page, "convert_schematic");
  assert.deepEqual({ ...held.args, operationId: typeof held.args.operationId }, { instanceId: "own", path: `${folder}/windmill.nbt`, format: "schem", operationId: "string" });

  const toast = page.locator(".toast-progress").filter({ hasText: "Converting Windmill to .schem" });
  await toast.waitFor();
  await emit(page, "schematic://progress", { operation_id: "another-operation", phase: "converting", current: 9, total: 10 });
  await emit(page, "schematic://progress", { operation_id: held.args.operationId, phase: "converting", current: 1, total: 4 });
  await hasText(toast.locator(".toast-percent"), "25%");
  await emit(page, "schematic://progress", { operation_id: held.args.operationId, phase: "converting", current: 3, total: 4 });
  await hasText(toast.locator(".toast-percent"), "75%");
  await screenshot(page, "schematic-convert-toast");

  await page.evaluate(() => window.__shell.release("convert_schematic"));
  await toast.waitFor({ state: "detached" });
  await hasText(page.locator(".toast-success"), "Converted Windmill to .schem");
  // The reloaded list holds the new file beside the original.
  await hasText(page.locator(".schematics-screen, main").first(), "5 installed schematics");
  assert.equal(await row(page, "Windmill").count(), 2);

  // A conversion cancelled from its toast ends silently.
  await page.evaluate(() => window.__shell.hold("convert_schematic"));
  await control(row(page, "my-house"), "Convert schematic").click();
  await option(page.getByRole("dialog", { name: "Choose file type" }), "nbt").click();
  const second = await heldRequest(page, "convert_schematic");
  const cancelling = page.locator(".toast-progress").filter({ hasText: "Converting my-house to .nbt" });
  await cancelling.getByRole("button", { name: "Cancel" }).click();
  await nextRequest(page, "cancel_schematic_operation", { operationId: second.args.operationId });
  await page.evaluate(() => window.__shell.release("convert_schematic", { ok: false, value: "Conversion cancelled" }));
  await cancelling.waitFor({ state: "detached" });
  assert.equal(await page.locator(".toast-error").count(), 0);
  assert.deepEqual(problems, []);
});

test("the browser's home lists open a detail whose description stays inert, and Escape steps back", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openSchematics(t, "schematics");
  const dialog = await openBrowser(page);
  await nextRequest(page, "schematics_home", { provider: "createmod" });
  // Home mode asks the second trending page for "More Schematics".
  await nextRequest(page, "schematics_search", { provider: "createmod", params: { query: "", sort: "trending", page: 2 } });
  await hasText(dialog, "Latest");
  await dialog.locator(".hit-row", { hasText: "Iron Farm" }).first().click();
  await nextRequest(page, "schematic_detail", { provider: "createmod", name: "iron-farm" });
  await hasText(dialog, "Needs villagers.");
  await hasText(dialog, "12 × 9 × 15");
  await hasText(dialog, "1.5K Blocks");
  await hasText(dialog, "12.3K");
  assert.equal(await page.evaluate(() => window.__schematicScript ?? false), false);
  await screenshot(page, "schematic-detail");

  // Escape returns from the detail to the list, then closes.
  await page.keyboard.press("Escape");
  await hasText(dialog, "Trending");
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
});

test("the download watcher ignores what was there and imports the new file once two scans agree", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openSchematics(t, "schematics");
  const dialog = await openBrowser(page);
  await dialog.getByRole("button", { name: "Minecraft Schematics", exact: true }).click();
  await hasText(dialog, "Minecraft Schematics account required");
  await dialog.locator(".hit-row", { hasText: "Castle on a Hill" }).first().locator('button[aria-label="Continue on website"]').click();
  // One target format: the watcher opens straight away.
  const watcher = page.getByRole("dialog", { name: "Minecraft Schematics account required" });
  const proceed = watcher.getByRole("button", { name: "Continue to download page" });
  await nextRequest(page, "default_download_dir");
  if (await proceed.isDisabled()) {
    // This build names no site: there is no page to watch for, but a chosen file is imported.
    await page.evaluate(() => window.__shell.state.picked.push("/home/steve/Downloads/castle-on-a-hill.schem"));
    await watcher.getByRole("button", { name: "Choose file" }).click();
    await hasText(page.locator(".toast-success"), "Schematic added to the instance");
    const chosen = await requests(page, "import_schematic");
    assert.equal(chosen.length, 1);
    assert.equal(chosen[0].args.path, "/home/steve/Downloads/castle-on-a-hill.schem");
    assert.deepEqual(problems, []);
    return;
  }
  await proceed.click();
  const watching = page.getByRole("dialog", { name: "Download from Minecraft Schematics" });
  await hasText(watching, "Downloads");
  await screenshot(page, "schematic-watcher-watching");
  await nextRequest(page, "plugin:opener|open_url");
  await hasText(page.locator(".toast-success"), "Schematic added to the instance");
  await watching.waitFor({ state: "detached" });

  const imports = await requests(page, "import_schematic");
  assert.equal(imports.length, 1, "one import, of the new file only");
  assert.deepEqual(
    { ...imports[0].args, operationId: typeof imports[0].args.operationId },
    { instanceId: "own", path: "/home/user/Downloads/castle-8812.schematic", provider: "minecraft-schematics", projectId: "castle-8812", targetFormat: "schem", operationId: "string" },
  );
  // The watched folder is the default Downloads folder; the first scan came before the page opened.
  const scans = await requests(page, "scan_schematic_downloads");
  assert.deepEqual(scans[0].args, { folders: ["/home/user/Downloads"] });
  assert.ok(scans.length >= 4, `${scans.length} scans`);
  await hasText(page.locator(".schematics-screen, main").first(), "5 installed schematics");
  assert.deepEqual(problems, []);
});

for (const look of ["grey", "light"]) {
  test(`the schematics screens in the ${look} theme`, { timeout: testTimeout }, async (t) => {
    const { page, problems } = await openSchematics(t, `schematics%2B${look}`);
    await screenshot(page, `schematics-${look}`);
    await control(row(page, "Windmill"), "Convert schematic").click();
    await page.getByRole("dialog", { name: "Choose file type" }).waitFor();
    await screenshot(page, `schematic-file-type-${look}`);
    await page.keyboard.press("Escape");

    const dialog = await openBrowser(page);
    await dialog.locator(".hit-row", { hasText: "Brass Tunnel Sorter" }).first().waitFor();
    await screenshot(page, `schematic-browser-${look}`);
    await dialog.locator(".hit-row", { hasText: "Iron Farm" }).first().click();
    await hasText(dialog, "Block of Iron");
    await hasText(dialog, "Needs villagers.");
    await screenshot(page, `schematic-browser-detail-${look}`);
    await page.keyboard.press("Escape");
    await dialog.getByRole("button", { name: "Minecraft Schematics", exact: true }).click();
    await dialog.locator(".hit-row", { hasText: "Castle on a Hill" }).first().waitFor();
    await screenshot(page, `schematic-browser-minecraft-${look}`);
    await dialog.locator(".hit-row", { hasText: "Castle on a Hill" }).first().locator('button[aria-label="Continue on website"]').click();
    await page.getByRole("dialog", { name: "Minecraft Schematics account required" }).waitFor();
    await screenshot(page, `schematic-watcher-${look}`);
    assert.deepEqual(problems, []);
  });
}

test("offline, the browser explains the failure once and nothing keeps turning", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openSchematics(t, "schematics");
  await page.evaluate(() => {
    const down = "schematic cache: GET http://127.0.0.1:9/home: Couldn't connect to server";
    window.__shell.state.failing.schematics_home = down;
    window.__shell.state.failing.schematics_search = down;
  });
  await page.getByRole("button", { name: "Add Schematics" }).click();
  const dialog = page.getByRole("dialog").filter({ has: page.locator(".schematic-browser") });
  // The box says what failed in plain words; the exact text waits behind them.
  const box = dialog.locator(".browse-error");
  assert.equal(await hasText(box, "Couldn't reach"), "Couldn't reach 127.0.0.1:9");
  await box.getByRole("button", { name: "Couldn't reach 127.0.0.1:9" }).click();
  await hasText(box.locator(".plain-failure-detail"), "schematic cache: GET http://127.0.0.1:9/home: Couldn't connect to server");
  await nextRequest(page, "schematics_home");
  await dialog.locator(".browse-spinner").waitFor({ state: "detached" });
  assert.equal(await dialog.locator(".spin").count(), 0);
  assert.equal(await dialog.locator(".schematic-more").count(), 0);
  assert.deepEqual(problems, []);
});
