// The Content view by mouse: the duplicate notice and its dismissal across a reload, a row's
// switch and version picker under the download toast, the add-content browser, the JSON list
// export, and the screens' pictures in the grey and light themes.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, emit, hasText, heldRequest, loaded, nextRequest, requests, screenshot, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

const sodium = "/data/instances/own/mods/sodium-fabric-0.6.0.jar";
const lithium = "/data/instances/own/mods/lithium-fabric-0.14.3.jar";

const row = (page, name) => page.locator(".content-item").filter({ has: page.locator(".content-row-title", { hasText: name }) });

async function openContent(page) {
  await loaded(page);
  await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Content" }).first().click();
  await page.waitForSelector('main[data-view="mods"]');
  await hasText(page.locator(".content-screen"), "6 installed");
}

async function openBrowser(page) {
  await page.getByRole("button", { name: "Add content", exact: true }).click();
  // The title names the shown project once a detail opens.
  const dialog = page.getByRole("dialog").filter({ has: page.locator(".add-content") });
  await dialog.locator(".hit-row").first().waitFor();
  return dialog;
}

test("the duplicate notice stays dismissed across a reload until its groups change", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "content");
  await openContent(page);
  const warning = page.locator(".content-dup");
  // The two Sodium files share a stem; the resource pack and the disabled-free rest do not warn.
  assert.equal(await hasText(warning.locator("li"), "Sodium"), "Sodium  ·  Sodium 0.5 (manual)");
  assert.equal(await warning.locator("li").count(), 1);
  // The bare row was named by its lookup.
  await row(page, "Lithium").waitFor();
  await nextRequest(page, "mod_info", { instanceId: "own", source: "modrinth", projectId: "gvQqBUqZ", versionId: "lit-0143" });

  await warning.getByRole("button", { name: "Dismiss" }).click();
  await warning.waitFor({ state: "detached" });
  assert.equal(await page.evaluate(() => localStorage.getItem("lx:dupDismissed:own")), "Sodium|Sodium 0.5 (manual)");

  await page.reload();
  await openContent(page);
  await row(page, "Faithful 32x").waitFor();
  assert.equal(await warning.count(), 0, "the same groups stay dismissed");

  // A third copy changes the group: the notice is back.
  await page.evaluate(() =>
    window.__shell.state.content.own.push({
      path: "/data/instances/own/mods/sodium-fabric-0.4.10.jar",
      filename: "sodium-fabric-0.4.10.jar",
      name: "Sodium Old",
      title: null,
      enabled: true,
      managed: false,
      source: "local",
      project_id: null,
      category: "mods",
    }),
  );
  await page.getByRole("button", { name: "Refresh" }).click();
  assert.equal(await hasText(warning.locator("li"), "Sodium Old"), "Sodium  ·  Sodium 0.5 (manual)  ·  Sodium Old");
  assert.deepEqual(problems, []);
});

test("a row's switch disables its file, and its version picker installs under a toast that cancels", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "content");
  await openContent(page);

  const lithiumRow = row(page, "Lithium");
  await lithiumRow.getByRole("switch", { name: "Disable" }).click();
  await nextRequest(page, "set_content_enabled", { instanceId: "own", path: lithium, enabled: false });
  await lithiumRow.getByRole("switch", { name: "Enable" }).waitFor();
  assert.match(await lithiumRow.getAttribute("class"), /disabled/);
  // Filtering on "Disabled" keeps only that row.
  await page.getByRole("button", { name: "Filters", exact: true }).click();
  await page.locator(".content-filter-row").getByRole("button", { name: "Disabled", exact: true }).click();
  await page.waitForFunction(() => document.querySelectorAll(".content-item").length === 1);
  await page.locator(".content-filter-row").getByRole("button", { name: "All", exact: true }).nth(1).click();

  const sodiumRow = row(page, "Sodium").first();
  await sodiumRow.getByRole("button", { name: "Change version", exact: true }).click();
  await nextRequest(page, "content_versions", { instanceId: "own", projectId: "AANobbMI", projectType: "mod", source: "modrinth" });
  const entries = sodiumRow.locator(".version-list li");
  await hasText(entries.nth(0), "Installed");
  await page.evaluate(() => window.__shell.hold("install_content_version"));
  await entries.nth(1).getByRole("button", { name: "Install" }).click();
  const held = await heldRequest(page, "install_content_version");
  assert.deepEqual(
    { ...held.args, operationId: typeof held.args.operationId },
    {
      instanceId: "own",
      projectId: "AANobbMI",
      versionId: "sod-0511",
      projectType: "mod",
      source: "modrinth",
      filters: {
        categories: [],
        sort: null,
        gameVersions: [],
        loaders: [],
        environment: null,
        openSource: false,
        license: null,
        updatedAfter: null,
        createdAfter: null,
        allowAnyVersion: false,
        allowAnyLoader: false,
      },
      operationId: "string",
    },
  );

  const toast = page.locator(".toast-progress").filter({ hasText: "Downloading Sodium" });
  await toast.waitFor();
  // Only its own operation moves it.
  await emit(page, "content://progress", { operation_id: "someone-else", current: 9, total: 10 });
  await emit(page, "content://progress", { operation_id: held.args.operationId, current: 1, total: 4 });
  await hasText(toast.locator(".toast-percent"), "25%");
  assert.equal(await toast.locator(".toast-percent").textContent(), "25%");
  await screenshot(page, "content-download-toast");

  await toast.getByRole("button", { name: "Cancel" }).click();
  await nextRequest(page, "cancel_op", { instanceId: held.args.operationId });
  await page.evaluate(() => window.__shell.release("install_content_version", { ok: false, value: "Download cancelled" }));
  await toast.waitFor({ state: "detached" });
  // A cancellation is silent, and another version can be picked again.
  assert.equal(await page.locator(".content-error").count(), 0);
  assert.equal(await page.locator(".toast-error").count(), 0);
  await entries.nth(1).getByRole("button", { name: "Install" }).waitFor();
  assert.deepEqual(problems, []);
});

test("Add content searches with filters, installs from a row, and shows a detail with its versions", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "content");
  await openContent(page);
  const dialog = await openBrowser(page);
  await hasText(dialog.locator(".add-content-footer, .browse-footer").first(), "Only versions compatible with Minecraft 1.21.4 · Fabric are shown.");
  // Installed projects are marked.
  const hit = (name) => dialog.locator(".hit-row").filter({ has: page.locator(".hit-row-title", { hasText: name }) });

  await dialog.getByPlaceholder("Search Modrinth for mods…").fill("i");
  await nextRequest(page, "search_content", { query: "i", source: "modrinth", projectType: "mod" });
  await dialog.getByRole("button", { name: "Utility", exact: true }).click();
  await nextRequest(page, "search_content", { query: "i", filters: { categories: ["utility"] } });
  await page.waitForFunction(() => document.querySelectorAll(".add-content .hit-row").length === 1);
  await hit("Entity Culling").waitFor();
  await dialog.getByRole("button", { name: "Utility", exact: true }).click();
  await hit("Iris Shaders").waitFor();

  await hit("Iris Shaders").getByRole("button", { name: "Install latest version" }).click();
  const install = await nextRequest(page, "install_content", { projectId: "YL57xq9U", projectType: "mod", source: "modrinth" });
  assert.equal(typeof install.args.operationId, "string");
  await hasText(page.locator(".toast-success"), "Installed Iris Shaders (+1 dependency)");
  // The list behind reloads with the new file.
  await page.waitForFunction(() => window.__shell.find("list_mods").length >= 2);

  await hit("Iris Shaders").click();
  await nextRequest(page, "content_detail", { instanceId: "own", projectId: "YL57xq9U", source: "modrinth" });
  await hasText(dialog.locator(".markdown-view, .add-content-body").first(), "A modern shader pack loader.");
  await hasText(dialog, "41M downloads");
  await dialog.getByRole("button", { name: "Versions", exact: true }).click();
  const versions = dialog.locator(".version-list li");
  await hasText(versions.nth(0), "1.8.4+1.21.4-fabric");
  await hasText(versions.nth(0), "Installed");
  await versions.nth(1).getByRole("button", { name: "Install" }).click();
  await nextRequest(page, "install_content_version", { projectId: "YL57xq9U", versionId: "iris-183" });
  await dialog.getByRole("button", { name: "Description", exact: true }).waitFor();

  // Back finds the same results; Escape then closes.
  await dialog.getByRole("button", { name: "Back" }).click();
  await hit("Lithium").waitFor();
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
});

test("the JSON content list holds every row with its columns and the fetched authors", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "content");
  await openContent(page);
  await page.getByRole("button", { name: "Export", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "Export content list" });
  await dialog.getByRole("radio", { name: "JSON" }).click();
  await hasText(dialog, "6 installed items will be exported to your Downloads folder.");
  await dialog.getByRole("switch", { name: "Filename" }).click();
  await dialog.getByRole("button", { name: "Export", exact: true }).click();
  const written = await nextRequest(page, "write_export_file");
  assert.equal(written.args.name, "Own content");
  assert.equal(written.args.ext, "json");
  const entry = (name, version, author, url, source, category) => ({ name, version, author, url, source, category });
  assert.equal(
    written.args.contents,
    JSON.stringify(
      {
        pack: "Own",
        content: [
          entry("Sodium", "0.6.0", "jellysquid3", "https://modrinth.example/mod/sodium", "modrinth", "mods"),
          entry("Sodium 0.5 (manual)", "0.5.11", "", "", "local", "mods"),
          // No detail for this project: its author stays empty and its page is the platform's.
          entry("Lithium", "0.14.3", "", "https://modrinth.com/project/gvQqBUqZ", "modrinth", "mods"),
          entry("Just Enough Items", "19.21.0", "mezz", "https://curseforge.example/projects/238222", "curseforge", "mods"),
          entry("Faithful 32x", "", "", "", "local", "resourcepacks"),
          entry("Complementary Shaders - Reimagined", "r5.3", "", "https://modrinth.com/project/HVnmMxH1", "modrinth", "shaderpacks"),
        ],
      },
      null,
      2,
    ),
  );
  await nextRequest(page, "reveal_path", { path: "/home/user/Downloads/Own content.json" });
  await hasText(page.locator(".toast-success"), "Content list exported to your Downloads folder");
  await dialog.waitFor({ state: "detached" });
  // The list's own fetches were made once per platform row.
  assert.equal((await requests(page, "content_detail")).length, 4);
  assert.deepEqual(problems, []);
});

for (const look of ["grey", "light"]) {
  test(`the content screens in the ${look} theme`, { timeout: testTimeout }, async (t) => {
    const { page, problems } = await open(t, `content%2B${look}`);
    await openContent(page);
    await row(page, "Lithium").waitFor();
    await screenshot(page, `content-${look}`);

    const dialog = await openBrowser(page);
    await dialog.locator(".hit-row-title", { hasText: "Iris Shaders" }).waitFor();
    await screenshot(page, `add-content-results-${look}`);
    await dialog.locator(".hit-row", { hasText: "Iris Shaders" }).click();
    await hasText(dialog, "A modern shader pack loader.");
    await screenshot(page, `add-content-detail-${look}`);
    await dialog.getByRole("button", { name: "Versions", exact: true }).click();
    await dialog.locator(".version-list li").first().waitFor();
    await screenshot(page, `add-content-versions-${look}`);
    await page.keyboard.press("Escape");
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });

    await page.getByRole("button", { name: "Export", exact: true }).click();
    const exporter = page.getByRole("dialog", { name: "Export content list" });
    await exporter.getByRole("radio", { name: "HTML" }).waitFor();
    await screenshot(page, `content-export-${look}`);
    assert.deepEqual(problems, []);
  });
}

test("a row's switch at the window's right edge shows one tooltip of its own width, inside the window", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "content", { viewport: { width: 900, height: 700 } });
  await openContent(page);
  const sodiumRow = row(page, "Sodium").first();
  const holder = sodiumRow.locator('[role="switch"]').locator("..");
  // Scrolled into place first: any scroll hides a tooltip.
  await holder.scrollIntoViewIfNeeded();
  await page.mouse.move(300, 20);
  await holder.hover();
  const tip = page.getByRole("tooltip");
  assert.equal(await hasText(tip, "Disable"), "Disable");
  assert.equal(await page.getByRole("tooltip").count(), 1);
  // While it shows, nothing above the switch keeps a title for the browser's own tooltip.
  const titled = await holder.evaluate((element) => {
    const found = [];
    for (let node = element; node; node = node.parentElement) if (node.hasAttribute("title")) found.push(node.getAttribute("title"));
    return found;
  });
  assert.deepEqual(titled, []);
  const box = await tip.boundingBox();
  const lineHeight = await tip.evaluate((element) => parseFloat(getComputedStyle(element).lineHeight));
  assert.ok(box.x >= 0 && box.x + box.width <= 900, `inside the window: ${JSON.stringify(box)}`);
  assert.ok(box.height < 2 * lineHeight + 12, `one line, not a squeezed column: ${JSON.stringify(box)}`);
  // Off the switch, the row's title is back for its own tooltip.
  await page.mouse.move(10, 690);
  await tip.waitFor({ state: "detached" });
  assert.equal(await sodiumRow.locator("[title]").first().count(), 1);
  assert.deepEqual(problems, []);
});
