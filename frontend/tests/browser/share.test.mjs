// The share dialog by mouse: from a token through a publish with progress to the live share; an
// expired key that sends the dialog back to its connect view; the Details tab's facts and
// settings and the Changes tab's ordered difference; and the pictures of its views in the grey
// and light themes.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, emit, hasText, heldRequest, loaded, nextRequest, requests, screenshot, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

/** Opens the dialog from the library card's menu. */
async function openShare(t, scenario) {
  const opened = await open(t, scenario);
  const { page } = opened;
  await loaded(page);
  await page.keyboard.press("Escape");
  await page.waitForSelector('main[data-view="instances"]');
  // The library's tip may still slide in and move the cards: press again until the menu shows.
  const entry = page.getByRole("menuitem", { name: "Share with friends" });
  for (let tries = 0; tries < 10 && !(await entry.isVisible()); tries += 1) {
    await page.locator('.lx-card[data-instance-id="own"]').click({ button: "right" });
    await entry.waitFor({ timeout: 1000 }).catch(() => undefined);
  }
  await entry.click();
  const dialog = page.getByRole("dialog", { name: "Share modpack" });
  await dialog.waitFor();
  return { ...opened, dialog };
}

test("a token connects, and the first publish reports its progress and ends in a live share", { timeout: testTimeout }, async (t) => {
  const { page, problems, dialog } = await openShare(t, "share");
  await hasText(dialog, "Connect GitHub to share");
  const token = dialog.getByRole("textbox", { name: "Access token" });
  const connect = dialog.getByRole("button", { name: "Connect", exact: true });
  await token.fill("   ");
  assert.equal(await connect.isDisabled(), true, "a blank token connects nothing");
  await token.fill("  ghp_fresh0123456789 ");
  await connect.click();
  const connected = await nextRequest(page, "forge_connect");
  assert.deepEqual(connected.args, { provider: "github", token: "ghp_fresh0123456789", remember: true });
  await hasText(page.locator(".toast-success"), "Connected as steve-builds");

  await hasText(dialog, "Share “Own”");
  await hasText(dialog, "What to share");
  // The editor starts with every enabled mod.
  await hasText(dialog, "6 of 6 selected");
  await page.evaluate(() => window.__shell.hold("publish_pack"));
  await dialog.getByRole("button", { name: "Share with friends" }).click();
  const saved = await nextRequest(page, "save_export_config", { instanceId: "own" });
  assert.deepEqual(
    { ...saved.args.config, selection: undefined },
    { id: "", name: "Own (shared)", format: "packwiz", pack_name: "Own", author: "", version: "1.0.0", created_at: 0, unsup: true, sign: false, sign_format: "signify", selection: undefined },
  );
  const held = await heldRequest(page, "publish_pack");
  assert.deepEqual(held.args, { instanceId: "own", configId: "cfg-1", confirmEmbedded: false, provider: "github" });

  await hasText(dialog, "Connecting to GitHub…");
  await emit(page, "publish://progress", { stage: "upload", file: "mods/sodium.pw.toml", done_bytes: 524288, total_bytes: 2097152 });
  await hasText(dialog, "512 KB / 2.0 MB");
  await emit(page, "publish://progress", { stage: "commit", file: "", done_bytes: 0, total_bytes: 0 });
  await hasText(dialog, "Creating commit…");
  await screenshot(page, "share-publishing");
  await page.evaluate(() => window.__shell.release("publish_pack"));

  await hasText(dialog, "Live and shareable");
  await hasText(page.locator(".toast-success"), "Modpack published");
  await hasText(dialog, "steve-builds/own");
  const link = dialog.getByRole("textbox", { name: "Share link" });
  await page.waitForFunction(() => document.querySelector('input[aria-label="Share link"]')?.value.startsWith("vexora://share"));
  assert.equal(await link.inputValue(), `vexora://share?pack=${encodeURIComponent("https://raw.github.example/steve-builds/own/main/pack.toml")}`);
  // The live share offers the three tabs.
  await dialog.getByRole("button", { name: "Details", exact: true }).waitFor();
  assert.deepEqual(problems, []);
});

test("a publish refused for an expired key returns to the connect view with an empty token", { timeout: testTimeout }, async (t) => {
  const { page, problems, dialog } = await openShare(t, "shared");
  await hasText(dialog, "Live and shareable");
  await hasText(dialog, "You've changed this modpack since the last publish.");
  await page.evaluate(() => (window.__shell.state.failing.publish_pack = "GitHub: 401 Bad credentials"));
  await dialog.getByRole("button", { name: "Publish update" }).click();
  await nextRequest(page, "publish_pack", { instanceId: "own", configId: "cfg-share" });
  await hasText(page.locator(".toast-error"), "Your GitHub access key has expired or is no longer valid.");
  await hasText(dialog, "Connect GitHub to share");
  assert.equal(await dialog.getByRole("textbox", { name: "Access token" }).inputValue(), "");
  // Its share stays: the host switch is offered only for a new share.
  assert.equal(await dialog.getByText("Publish to", { exact: true }).count(), 0);
  assert.deepEqual(problems, []);
});

test("the Details tab shows the repository and saves changed settings; Changes lists the difference in order", { timeout: testTimeout }, async (t) => {
  const { page, problems, dialog } = await openShare(t, "shared");
  await dialog.getByRole("button", { name: "Details", exact: true }).click();
  await nextRequest(page, "share_repo_info", { instanceId: "own" });
  const tile = (label) => dialog.locator(".share-tile").filter({ has: page.locator(".share-tile-label", { hasText: label }) });
  await hasText(tile("Size"), "2.5 MB");
  await hasText(tile("Files"), "37");
  await hasText(tile("Visibility"), "Public");

  const save = dialog.getByRole("button", { name: "Save settings" });
  assert.equal(await save.isDisabled(), true, "unchanged settings cannot be saved");
  await dialog.getByLabel("Min RAM (MB)").fill("");
  await dialog.getByRole("textbox", { name: "JVM arguments" }).fill("  -XX:+UseZGC \n\n   \n-Dfoo=bar");
  await dialog.getByRole("textbox", { name: "Author" }).fill("");
  await save.click();
  const stored = await nextRequest(page, "set_share_params", { instanceId: "own" });
  assert.deepEqual(stored.args.params, { author: null, description: "My pack", min_memory_mb: null, max_memory_mb: 6144, jvm_args: ["-XX:+UseZGC", "-Dfoo=bar"], news_url: null, playercount_url: null, news: null });
  await hasText(page.locator(".toast-success"), "Modpack settings saved");
  // What was saved is now the saved state.
  await page.waitForFunction(() => [...document.querySelectorAll(".share-dialog button")].find((button) => button.textContent.includes("Save settings"))?.disabled);

  await dialog.getByRole("button", { name: "Changes", exact: true }).click();
  // The configuration is saved before the difference is computed.
  const diff = await nextRequest(page, "share_diff", { instanceId: "own" });
  const saves = await page.evaluate((diffId) => window.__shellRequests.filter((request) => request.cmd === "save_export_config" && request.id < diffId).length, diff.id);
  assert.ok(saves >= 1, "a save_export_config before share_diff");
  const entries = dialog.locator(".share-diff-entry");
  await entries.first().waitFor();
  assert.deepEqual(await entries.evaluateAll((nodes) => nodes.map((node) => `${node.dataset.status} ${node.querySelector(".share-diff-path").textContent}`)), [
    "added config/iris.properties",
    "added mods/lithium-fabric-0.14.3.jar",
    "modified Pack settings (description, memory, JVM args…)",
    "removed mods/sodium-fabric-0.6.0.jar",
  ]);
  assert.equal(JSON.parse(await page.evaluate(() => localStorage.getItem("sharediff:own"))).length, 4);
  assert.deepEqual(problems, []);
});

for (const look of ["grey", "light"]) {
  test(`the share dialog in the ${look} theme`, { timeout: testTimeout }, async (t) => {
    const { page: first, problems: firstProblems, dialog: connectView } = await openShare(t, `share%2B${look}`);
    await hasText(connectView, "Remember this key");
    await screenshot(first, `share-connect-${look}`);
    assert.deepEqual(firstProblems, []);

    const { page, problems, dialog } = await openShare(t, `shared%2B${look}`);
    await hasText(dialog, "Live and shareable");
    await dialog.locator(".export-mod, .share-editor").first().waitFor();
    await screenshot(page, `share-live-${look}`);
    await dialog.getByRole("button", { name: "Details", exact: true }).click();
    await hasText(dialog.locator(".share-tile").first(), "2.5 MB");
    await screenshot(page, `share-details-${look}`);
    await dialog.getByRole("button", { name: "Changes", exact: true }).click();
    await dialog.locator(".share-diff-entry").first().waitFor();
    await screenshot(page, `share-changes-${look}`);
    assert.deepEqual(problems, []);
  });
}
