// The Global Files view by mouse: a profile created from a folder and a file of the selected
// instance (a file below a chosen folder stays covered), saved with its backups reported, and
// assigned to an instance; the Windows set-up dialog when links are refused; and the pictures
// of the screen in the grey and light themes.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, hasText, loaded, nextRequest, requests, screenshot, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

const box = (page, path) => page.getByRole("checkbox", { name: path, exact: true });
const card = (page, name) => page.locator(".gf-instance").filter({ has: page.locator(".gf-instance-name", { hasText: name }) });

async function openGlobalFiles(t, scenario) {
  const opened = await open(t, scenario);
  await loaded(opened.page);
  await opened.page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Global Files" }).first().click();
  await opened.page.waitForSelector('main[data-view="global-files"]');
  await nextRequest(opened.page, "global_files_tree", { instanceId: "own" });
  await box(opened.page, "options.txt").waitFor();
  return opened;
}

test("a profile made of a folder and a file is saved and applied, then assigned to an instance", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openGlobalFiles(t, "global-files");
  await page.getByRole("button", { name: "Create profile" }).click();
  const name = page.getByRole("textbox", { name: "Profile name" });
  assert.equal(await name.inputValue(), "New profile");
  const save = page.getByRole("button", { name: "Save and apply" });
  // A blank name saves nothing.
  await name.fill("   ");
  assert.equal(await save.isDisabled(), true);
  await name.fill(" My Pack! ");

  // The file first, then its folder: only the folder stays, and the file is covered by it.
  await page.getByRole("button", { name: "config", exact: true }).click();
  await box(page, "config/a.toml").click();
  assert.equal(await box(page, "config").getAttribute("aria-checked"), "mixed");
  await box(page, "config").click();
  assert.equal(await box(page, "config/a.toml").getAttribute("aria-checked"), "true");
  assert.equal(await box(page, "config/a.toml").getAttribute("title"), "Controlled by a selected parent folder");
  await box(page, "config/a.toml").click();
  assert.equal(await box(page, "config").getAttribute("aria-checked"), "true", "a covered path does not change");
  await hasText(page.locator(".tree-row", { has: box(page, "config") }), "folder link");
  await box(page, "options.txt").click();
  await hasText(page.locator("main"), "2 direct file or folder links");

  await save.click();
  const saved = await nextRequest(page, "save_global_files_profile");
  assert.deepEqual(
    { ...saved.args, profile: { ...saved.args.profile, paths: [...saved.args.profile.paths].sort() } },
    { profile: { id: "my-pack", name: "My Pack!", paths: ["config", "options.txt"] }, sourceInstanceId: "own" },
  );
  await hasText(page.locator(".toast-success"), "Global files updated; 2 replaced local items were backed up");
  // The new profile is listed and selected; the instances were reloaded.
  await hasText(page.locator("main"), "2 shared paths");
  await page.waitForFunction(() => window.__shell.find("global_files_config").length >= 2);
  await page.waitForFunction(() => window.__shell.find("get_instances").length >= 2);

  // Assigning the profile to the other instance turns its sharing on with it. The cards sit
  // below the fold: scrolled to first, since a scroll closes an open list.
  await card(page, "Featured").scrollIntoViewIfNeeded();
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await card(page, "Featured").getByRole("button", { name: "Featured: Sharing profile" }).click();
  await page.getByRole("option", { name: "My Pack!" }).click();
  await nextRequest(page, "set_instance_global_files", { instanceId: "featured-pack", enabled: true, profileId: "my-pack" });
  await hasText(page.locator(".toast-success"), "Global files updated");
  assert.equal(await page.evaluate(() => window.__shell.state.instances.find((entry) => entry.id === "featured-pack").global_files_profile), "my-pack");

  // Turning sharing off probes nothing.
  const probes = (await requests(page, "global_files_symlink_support")).length;
  await card(page, "Own").locator(".gf-pill").click();
  await nextRequest(page, "set_instance_global_files", { instanceId: "own", enabled: false });
  assert.equal((await requests(page, "global_files_symlink_support")).length, probes);
  assert.deepEqual(problems, []);
});

test("when Windows refuses links, the set-up dialog opens at start and before a save, which changes nothing", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "global-files%2Bno-links");
  await loaded(page);
  // Global files are on: the launcher checks at once.
  const setup = page.getByRole("dialog", { name: "Windows needs permission for links" });
  await hasText(setup, "os error 1314");
  await screenshot(page, "symlink-setup");
  await setup.getByRole("button", { name: "Cancel" }).click();
  await setup.waitFor({ state: "detached" });

  await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Global Files" }).first().click();
  await box(page, "options.txt").click();
  await page.getByRole("button", { name: "Save and apply" }).click();
  await hasText(setup, "Windows needs permission for links");
  assert.equal((await requests(page, "save_global_files_profile")).length, 0);

  // Links allowed now: "Check again" closes the dialog; the save is the user's to retry.
  await page.evaluate(() => (window.__shell.state.globalFiles.symlinks = { supported: true, windows: true, error: null }));
  await setup.getByRole("button", { name: "Check again" }).click();
  await setup.waitFor({ state: "detached" });
  await page.getByRole("button", { name: "Save and apply" }).click();
  const saved = await nextRequest(page, "save_global_files_profile");
  assert.deepEqual({ ...saved.args.profile, paths: [...saved.args.profile.paths].sort() }, { id: "default", name: "Default", paths: ["options.txt", "servers.dat"] });
  assert.deepEqual(problems, []);
});

for (const look of ["grey", "light"]) {
  test(`the global files screen in the ${look} theme`, { timeout: testTimeout }, async (t) => {
    const { page, problems } = await openGlobalFiles(t, `global-files%2B${look}`);
    await page.getByRole("button", { name: "config", exact: true }).click();
    await box(page, "config").click();
    await box(page, "options.txt").click();
    await screenshot(page, `global-files-${look}`);
    assert.deepEqual(problems, []);
  });
}
