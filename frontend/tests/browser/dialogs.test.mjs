// The root's information dialogs: the live log viewer, About with the update check and its
// progress up to the restart prompt, and the changelog's Markdown.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, emit, hasText, heldRequest, loaded, nextRequest, requests, screenshot, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

/** The live log's poll period. */
const livePollInterval = 250;

const dialog = (page, title) => page.getByRole("dialog", { name: title });

test("the live log viewer reads on from the last offset as the log grows", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "running");
  await loaded(page);
  await page.locator(".sidebar-running").getByRole("button", { name: "Logs" }).click();
  const viewer = dialog(page, /Live logs/);
  await viewer.waitFor();
  await hasText(viewer.locator(".log-viewer-live"), "live");
  const lines = viewer.locator(".log-line");
  await hasText(lines.first(), "Loading Minecraft 1.21.4");
  assert.equal(await lines.first().getAttribute("class"), "log-line log-info");

  // A line cut off in the middle shows at once and is completed by the next chunk, once.
  const append = (text) => page.evaluate((chunk) => window.__shell.appendLog("own", chunk), text);
  await append("[12:00:01] [Render thread/WARN]: Missing sound for ev");
  await hasText(lines.nth(1), "Missing sound for ev");
  await append("ent minecraft:ambient\njava.lang.IllegalStateException: no context\n\tat net.minecraft.Main.main(Main.java:1)\n");
  await hasText(lines.nth(3), "at net.minecraft.Main.main");
  const texts = await lines.allTextContents();
  assert.deepEqual(texts, [
    "[12:00:00] [main/INFO]: Loading Minecraft 1.21.4 with Fabric Loader",
    "[12:00:01] [Render thread/WARN]: Missing sound for event minecraft:ambient",
    "java.lang.IllegalStateException: no context",
    "\tat net.minecraft.Main.main(Main.java:1)",
  ]);
  const classes = await lines.evaluateAll((elements) => elements.map((element) => element.className));
  assert.deepEqual(classes, ["log-line log-info", "log-line log-warn", "log-line log-error", "log-line log-error"]);

  // Every read goes on from where the last one ended.
  const offsets = (await requests(page, "tail_log", { instanceId: "own" })).map((request) => request.args.offset);
  assert.equal(offsets[0], 0);
  for (let at = 1; at < offsets.length; at += 1) assert.ok(offsets[at] >= offsets[at - 1], `offsets went back: ${offsets}`);
  assert.ok(offsets.some((offset) => offset > 0), `never read on: ${offsets}`);

  // Searching shows the matches with their count; new lines keep arriving beneath.
  await viewer.getByPlaceholder("Search logs…").fill("minecraft:");
  await hasText(viewer.locator(".log-viewer-matches"), /^1 match$/);
  await append("[12:00:02] [main/INFO]: Registered minecraft:stone\n");
  await hasText(viewer.locator(".log-viewer-matches"), /^2 matches$/);
  assert.equal(await lines.count(), 2);
  await screenshot(page, "log-viewer");

  await page.keyboard.press("Escape");
  await viewer.waitFor({ state: "detached" });
  // Closed: the polling stops (a read under way may still land). Four poll periods show it.
  const reads = (await requests(page, "tail_log")).length;
  await page.evaluate((wait) => new Promise((done) => setTimeout(done, wait)), 4 * livePollInterval);
  assert.ok((await requests(page, "tail_log")).length <= reads + 1, "tail_log still polled after closing");
  assert.deepEqual(problems, []);
});

test("a log longer than one read shows its end, says what is left out and opens the whole file", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "running");
  await loaded(page);
  // 300 lines of 50 characters, read 1,000 at a time: the viewer holds the last 20 lines.
  await page.evaluate(() => {
    const line = (n) => `[12:00:00] [main/INFO]: line ${String(n).padStart(3, "0")} `.padEnd(49, ".") + "\n";
    window.__shell.state.logs.own = Array.from({ length: 300 }, (_, n) => line(n)).join("");
    window.__shell.state.logWindow = 1000;
    window.__copied = [];
    Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText: async (text) => void window.__copied.push(text) } });
  });
  await page.locator(".sidebar-running").getByRole("button", { name: "Logs" }).click();
  const viewer = dialog(page, /Live logs/);
  const lines = viewer.locator(".log-line");
  await hasText(lines.first(), "line 280 ");
  assert.equal(await lines.count(), 20);
  const leftOut = viewer.locator(".log-viewer-left-out");
  await hasText(leftOut, "Only the end of this log is shown: its first 13.7 KB are left out, also when copying and uploading.");
  await screenshot(page, "log-viewer-left-out");

  // The whole file opens with the system's program for it.
  await leftOut.getByRole("button", { name: "Open the whole file" }).click();
  await nextRequest(page, "open_file", { path: "/data/instances/own/minecraft/logs/latest.log" });

  // Live, it reads on from the end it holds; what is left out stays said.
  await page.evaluate(() => window.__shell.appendLog("own", "[12:00:01] [main/INFO]: after\n"));
  await hasText(lines.last(), "after");
  assert.equal(await lines.count(), 21);
  await leftOut.waitFor();

  // Copy takes the same end, as the line says (the double's read_log takes its own last 1,000).
  await viewer.getByRole("button", { name: "Copy" }).click();
  await page.waitForFunction(() => window.__copied.length === 1);
  const copied = await page.evaluate(() => window.__copied[0]);
  assert.ok(copied.startsWith("[12:00:00] [main/INFO]: line 281 "), copied.slice(0, 60));
  assert.ok(copied.endsWith("[12:00:01] [main/INFO]: after\n"));

  // The upload says that it took only the end.
  await viewer.getByRole("button", { name: /^Upload to / }).click();
  await nextRequest(page, "upload_log", { instanceId: "own" });
  const uploaded = dialog(page, "Log uploaded");
  await hasText(uploaded, "Only the end of the log was uploaded: its first 13.7 KB were left out.");
  assert.deepEqual(problems, []);
});

test("About checks for an update, follows its install progress and offers the restart", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "update");
  await loaded(page);
  await page.evaluate(() => window.__shell.hold("install_update"));
  await page.getByTitle("About Vexorane Launcher").click();
  const about = dialog(page, "VEXORA");
  await hasText(about.locator(".info-chip"), /^v0\.9\.2$/);

  await about.getByRole("button", { name: "Check for updates" }).click();
  const { args } = await heldRequest(page, "install_update");
  const operation = args.operationId;
  assert.equal(typeof operation, "string");
  assert.ok(operation.length > 0);
  await nextRequest(page, "check_for_update");
  await nextRequest(page, "update_block_reason");
  const progress = about.locator(".about-progress");
  await hasText(progress, "Downloading update");
  const toast = page.locator(".toast-progress");
  await hasText(toast, "Downloading Vexorane Launcher v0.9.3");

  const report = (payload) => emit(page, "updater://progress", { operation_id: operation, done: false, installing: false, ...payload });
  await report({ downloaded: 512, total: 2048 });
  await hasText(progress, "25%");
  await hasText(toast.locator(".toast-percent"), /^25%$/);
  // Another operation's progress is not this one's.
  await emit(page, "updater://progress", { operation_id: "someone-else", downloaded: 2000, total: 2048, done: false, installing: false });
  await report({ downloaded: 1024, total: 2048 });
  await hasText(progress, "50%");
  await hasText(toast.locator(".toast-percent"), /^50%$/);

  // The download can be cancelled from the toast, by the operation's id.
  await toast.locator(".toast-cancel").click();
  await nextRequest(page, "cancel_op", { instanceId: operation });

  await report({ downloaded: 2048, total: 2048, done: true, installing: true });
  await hasText(toast, "Installing Vexorane Launcher v0.9.3");
  await hasText(progress, "100%");
  // Installing can no longer be cancelled.
  assert.equal(await toast.locator(".toast-cancel").count(), 0);
  await screenshot(page, "about-installing");

  await page.evaluate(() => window.__shell.release("install_update"));
  await toast.waitFor({ state: "detached" });
  await hasText(page.locator(".toast-success"), "Update v0.9.3 installed");
  const prompt = page.locator(".restart-prompt");
  await hasText(prompt, "Update v0.9.3 installed");
  await hasText(prompt, "Restart the launcher to finish updating.");
  await about.getByRole("button", { name: "Check for updates" }).waitFor();
  await screenshot(page, "about-installed");
  // The prompt stays when About closes (it sits beneath the dialogs while they are open).
  await page.keyboard.press("Escape");
  await about.waitFor({ state: "detached" });
  await prompt.getByRole("button", { name: "Restart now" }).click();
  await nextRequest(page, "restart_app");
  assert.deepEqual(problems, []);
});

test("a cancelled update download reports nothing", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "update");
  await loaded(page);
  await page.evaluate(() => window.__shell.hold("install_update"));
  await page.getByTitle("About Vexorane Launcher").click();
  const about = dialog(page, "VEXORA");
  await about.getByRole("button", { name: "Check for updates" }).click();
  await heldRequest(page, "install_update");
  await page.evaluate(() => window.__shell.release("install_update", { ok: false, value: "the operation was cancelled" }));
  await about.getByRole("button", { name: "Check for updates" }).waitFor();
  await page.locator(".toast-progress").waitFor({ state: "detached" });
  assert.equal(await page.locator(".error-banner").count(), 0);
  assert.equal(await page.locator(".restart-prompt").count(), 0);
  assert.deepEqual(problems, []);
});

test("the changelog shows its Markdown and opens links outside", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  await page.getByTitle("About Vexorane Launcher").click();
  await dialog(page, "VEXORA").getByRole("button", { name: "Changelog" }).click();
  const changelog = dialog(page, /What's new/);
  await changelog.waitFor();
  await hasText(changelog.locator(".info-chip"), /^v0\.9\.2$/);
  await nextRequest(page, "release_changelog", { version: "0.9.2" });
  const notes = changelog.locator(".markdown");
  await hasText(notes.locator("h2"), "What's new");
  assert.deepEqual(await notes.locator("li").allTextContents(), [
    "Command palette: press Ctrl K anywhere",
    "Eleven themes and accent colours",
  ]);
  await notes.locator("li strong").first().waitFor();
  await notes.locator("li code").first().waitFor();
  await hasText(notes.locator("pre code"), 'const greeting = "hello";');
  // Highlighted by its grammar.
  assert.ok((await notes.locator("pre code .hljs-string").count()) > 0, "the code block is not highlighted");
  // Raw markup from outside keeps its image but loses scripts and handlers.
  assert.equal(await notes.locator("img").getAttribute("alt"), "banner");
  assert.equal(await notes.locator("img").getAttribute("onerror"), null);
  assert.equal(await notes.locator("script").count(), 0);
  assert.equal(await page.evaluate(() => window.__markdownScript ?? null), null);

  await screenshot(page, "changelog");
  const url = page.url();
  await notes.getByRole("link", { name: "release notes" }).click();
  await nextRequest(page, "plugin:opener|open_url", { url: "https://example.org/releases/0.9.2" });
  assert.equal(page.url(), url);

  await changelog.getByRole("button", { name: "Close" }).last().click();
  await changelog.waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
});

test("after an update the changelog greets with the new version", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "updated");
  await loaded(page);
  const changelog = dialog(page, /Launcher updated/);
  await hasText(changelog, "Updated successfully to v0.9.2. Here's what changed:");
  await hasText(changelog.locator(".markdown h2"), "What's new");
  // The new version is remembered, so the greeting comes once.
  const { args } = await nextRequest(page, "save_settings", { settings: { last_version: "0.9.2" } });
  assert.equal(args.settings.selected_instance, "own");
  await changelog.getByRole("button", { name: "Let's go" }).click();
  await changelog.waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
});
