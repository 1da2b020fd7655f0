// What the page shows when something fails: a failed pack install that took its half-made
// instance with it, loader services that cannot be reached, a game that crashed with an exit
// code, and the installer's failures in the error banner as a plain first line.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, emit, hasText, loaded, nextRequest, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

test("a failed pack install selects again the instance selected before it, with a working play view", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  const made = { id: "half-made", name: "Half Made", featured: false, minecraft_version: "1.20.1", loader: "fabric" };
  await page.evaluate((instance) => window.__shell.state.instances.push(instance), made);
  await emit(page, "pack://started", made);
  await nextRequest(page, "set_active_instance", { instanceId: "half-made" });
  await hasText(page.locator(".play-name"), "Half Made");

  // The back end removes the half-made instance before it reports the failure.
  await page.evaluate(() => {
    const { state } = window.__shell;
    state.instances = state.instances.filter((entry) => entry.id !== "half-made");
  });
  await emit(page, "pack://done", { instance: null, error: "modpack error: modpack is missing modrinth.index.json", cancelled: false });
  await hasText(page.locator(".error-banner"), "modpack is missing modrinth.index.json");
  // The instance selected before the install, not the default (the featured pack).
  await nextRequest(page, "set_active_instance", { instanceId: "own" });
  await hasText(page.locator(".play-name"), "Own");
  assert.equal(await page.locator(".play-loading").count(), 0);
  assert.deepEqual(problems, []);
});

test("unreachable loader services say so, stay choosable, and are asked again on Retry", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  await page.evaluate(() => {
    const { state } = window.__shell;
    state.supportedLoaders = ["vanilla"];
    state.failing.loader_versions = "remote request failed: GET http://127.0.0.1:9/v2/versions/loader/1.21.4: Couldn't connect to server";
  });
  await page.keyboard.press("Escape");
  await page.waitForSelector('main[data-view="instances"]');
  await page.getByRole("button", { name: "New instance" }).first().click();
  const dialog = page.getByRole("dialog", { name: "New instance" });
  await hasText(dialog.getByRole("button", { name: "Minecraft version" }), "1.21.4");
  const fabric = dialog.getByRole("button", { name: "Fabric", exact: true });
  await page.waitForFunction(() => document.querySelector('[data-unreachable="true"]') !== null);
  assert.equal(await fabric.isDisabled(), false);
  assert.equal(await fabric.getAttribute("title"), "Couldn't reach the Fabric service");
  assert.equal(await dialog.getByRole("button", { name: "NeoForge", exact: true }).getAttribute("title"), "Couldn't reach the NeoForge service");

  await fabric.click();
  const note = dialog.locator(".version-picker-unreachable");
  assert.equal(await hasText(note, "Couldn't reach"), "Couldn't reach the Fabric serviceRetry");
  assert.equal(await dialog.getByText("has no build").count(), 0);

  // The service is back: Retry asks again and the builds are there.
  await page.evaluate(() => {
    const { state } = window.__shell;
    delete state.failing.loader_versions;
    state.supportedLoaders = null;
  });
  await note.getByRole("button", { name: "Retry" }).click();
  await note.waitFor({ state: "detached" });
  await page.waitForFunction(() => document.querySelector('[data-unreachable="true"]') === null);
  assert.equal(await fabric.getAttribute("title"), null);
  assert.deepEqual(problems, []);
});

test("a crash says its exit code, and the log viewer reads the run's own output", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "console-on-crash");
  await loaded(page);
  const before = Date.now();
  await emit(page, "launch://started", "own");
  await emit(page, "launch://exited", { instance_id: "own", code: 7, error: null, needs_relogin: false, cancelled: false, started: true });
  assert.equal(await hasText(page.locator(".play-exit"), "code 7"), "The game exited with code 7");
  const viewer = page.getByRole("dialog").filter({ has: page.locator(".log-viewer") });
  await hasText(viewer, "Could not find or load main class");
  const read = await nextRequest(page, "tail_log", { instanceId: "own" });
  assert.equal(typeof read.args.since, "number");
  assert.ok(read.args.since >= before - 1000 && read.args.since <= Date.now(), `the run's start: ${read.args.since}`);
  await page.keyboard.press("Escape");
  await viewer.waitFor({ state: "detached" });

  // A new launch takes the line away.
  await page.locator(".play-view .play-button").click();
  await nextRequest(page, "launch", { instanceId: "own" });
  await page.locator(".play-exit").waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
});

test("the installer's failures open the banner with a plain line; the exact text is behind the expand and is what Copy copies", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  await page.evaluate(() => {
    window.__copied = [];
    Object.defineProperty(navigator, "clipboard", { configurable: true, value: { writeText: async (text) => void window.__copied.push(text) } });
  });
  const client = "http://127.0.0.1:41234/v1/objects/9f2c/client.jar";
  const failed = (kind) =>
    `the launcher process failed: Base(Download { batch: BatchResult { errors: 1, cancelled: false, failed: [EntryError { url: "${client}", kind: ${kind} }] } })`;
  const cases = [
    [failed("InvalidStatus(404)"), "Minecraft 1.21.4 could not be downloaded: the server answered 404"],
    [failed('Sha1("expected SHA-1 0a1b2c, received 3d4e5f")'), "Minecraft 1.21.4 could not be downloaded: client.jar did not match its checksum"],
    [failed('Transport("Failed to connect to 127.0.0.1 port 41234 after 0 ms: Couldn\'t connect to server")'), "Minecraft 1.21.4 could not be downloaded: 127.0.0.1:41234 could not be reached"],
  ];
  const banner = page.locator(".error-banner");
  for (const [text, plain] of cases) {
    await emit(page, "launch://exited", { instance_id: "own", code: null, error: text, needs_relogin: false, cancelled: false, started: false });
    const line = banner.locator(".error-banner-plain");
    assert.equal(await hasText(line, plain), plain);
    assert.equal(await banner.getByText("BatchResult").count(), 0, "the exact text waits behind the expand");
    await line.click();
    assert.equal(await hasText(banner.locator(".error-banner-detail"), "BatchResult"), text);
    await banner.getByRole("button", { name: "Copy" }).click();
    await page.waitForFunction((expected) => window.__copied.at(-1) === expected, text);
    await banner.getByRole("button", { name: "Close" }).click();
    await banner.waitFor({ state: "detached" });
  }
  // A text of no known form stays as it is.
  await emit(page, "launch://exited", { instance_id: "own", code: null, error: "instance 'own' is already running", needs_relogin: false, cancelled: false, started: false });
  assert.equal(await hasText(banner.locator(".error-banner-text"), "already running"), "instance 'own' is already running");
  assert.equal(await banner.locator(".error-banner-plain").count(), 0);
  assert.deepEqual(problems, []);
});
