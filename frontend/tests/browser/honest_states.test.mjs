// What the page says a player did and what went wrong, as a new player meets it: no title left
// for the browser's own tooltip after a press, Stop is no crash, files that failed are missing
// files rather than an update, a changed dialog survives a press beside it, and the failures of
// a loader service and of a pack's file open with a plain line.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, emit, hasText, loaded, nextRequest, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

/** The page's own tooltip, when one shows. */
const shownTooltip = (page) => page.locator('[role="tooltip"]');

/** Waits out the tooltip's delay and more, so that a tooltip that were to come has come. */
const pastDelay = (page) => page.waitForTimeout(700);

test("a press on a titled control leaves no title under the pointer; it comes back once the pointer leaves", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "content");
  await loaded(page);
  // The view's one-time introduction would push the rows down under the pointer.
  await page.evaluate(() => localStorage.setItem("lx-tab-intro-mods", "1"));
  await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Content" }).first().click();
  await hasText(page.locator(".content-screen"), "6 installed");
  // Rows keep their places when switched (by name), and Lithium has no twin in the duplicate notice.
  const item = page.locator(".content-item").filter({ has: page.locator(".content-row-title", { hasText: "lithium" }) });
  const toggle = item.getByRole("switch");
  // The switch's title sits on its holder, inside a row whose own title names the project page.
  const holder = toggle.locator("xpath=..");
  const rowTitle = item.locator(".content-row");
  assert.equal(await holder.getAttribute("title"), "Disable");
  assert.equal(await rowTitle.getAttribute("title"), "View on Modrinth");

  const box = await toggle.boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await hasText(shownTooltip(page), "Disable");
  await page.mouse.down();
  await page.mouse.up();
  await nextRequest(page, "set_content_enabled", { enabled: false });
  // The switch now reads "Enable": the new title is taken off as well while the pointer stays.
  for (const step of [1, 2]) await page.mouse.move(x + step, y);
  await pastDelay(page);
  assert.equal(await shownTooltip(page).count(), 0);
  assert.deepEqual([await holder.getAttribute("title"), await rowTitle.getAttribute("title")], [null, null]);

  await page.mouse.move(5, 5);
  await page.waitForFunction(() => document.querySelector(".content-item [title='Enable']") !== null);
  assert.equal(await holder.getAttribute("title"), "Enable");
  assert.equal(await rowTitle.getAttribute("title"), "View on Modrinth");

  // The refresh icon, near the window's right edge, the same way.
  const refresh = page.locator(".content-head").getByRole("button", { name: "Refresh" });
  await refresh.click();
  for (const step of [1, 2]) await page.mouse.move((await refresh.boundingBox()).x + 4 + step, (await refresh.boundingBox()).y + 4);
  await pastDelay(page);
  assert.equal(await refresh.getAttribute("title"), null);
  assert.equal(await shownTooltip(page).count(), 0);
  await page.mouse.move(5, 5);
  await page.waitForFunction(() => [...document.querySelectorAll(".content-head button")].some((button) => button.title === "Refresh"));
  assert.deepEqual(problems, []);
});

test("Stop says the game stopped, in a neutral line, and opens no log viewer whatever the console settings", { timeout: testTimeout }, async (t) => {
  for (const [locale, stopped, stopLabel] of [
    ["en", "Game stopped", "Stop game"],
    ["pt", "Jogo parado", "Parar o jogo"],
  ]) {
    const { page, problems } = await open(t, `running%2Bconsole-on-crash${locale === "pt" ? "%2Bportuguese" : ""}`);
    await loaded(page);
    await page.evaluate(() => (window.__shell.state.settings.console_on_quit = true));
    const button = page.locator(".play-view .play-button");
    await button.hover();
    await hasText(button, stopLabel);
    await button.click();
    await nextRequest(page, "stop", { instanceId: "own" });
    // The back end ends a stopped game with code 1.
    await emit(page, "launch://exited", { instance_id: "own", code: 1, error: null, needs_relogin: false, cancelled: false, started: true });
    const line = page.locator(".play-exit");
    assert.equal(await hasText(line, stopped), stopped);
    assert.equal(await line.evaluate((node) => node.classList.contains("text-danger")), false);
    await page.waitForTimeout(500);
    assert.equal(await page.locator(".log-viewer").count(), 0);
    assert.equal((await page.evaluate(() => window.__shell.find("tail_log"))).length, 0);
    assert.deepEqual(problems, []);
  }
});

test("a pack whose file failed says it is missing, with Retry and PLAY, never an update", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "missing-files");
  await loaded(page);
  const notice = page.locator(".play-notice-missing");
  assert.equal(await hasText(notice, "missing"), "1 file of this pack is missingYou can play without them, or retry the download.RetryDetails");
  assert.doesNotMatch(await page.locator(".play-view").innerText(), /update available|UPDATE|vv/i);
  assert.equal(await page.locator(".play-view .play-button").innerText(), "PLAY");

  await notice.getByRole("button", { name: "Details" }).click();
  await hasText(page.locator(".toast-error"), "the server answered 404");

  // Retry downloads the recorded version again; its end says nothing of an update.
  await notice.getByRole("button", { name: "Retry" }).click();
  await nextRequest(page, "update_modpack", { instanceId: "own", versionId: null });
  await emit(page, "modpack://progress", { instance_id: "own", stage: "syncing_modpack", message: "mods/missing.jar", current: 0, total: 1 });
  await page.locator("[data-testid=progress-panel]").waitFor();
  await page.evaluate(() => {
    const status = window.__shell.state.modpackStatus.own;
    Object.assign(status, { update_available: false, complete: true, failed: [], failures: [] });
  });
  const before = (await page.evaluate(() => window.__shell.find("modpack_status"))).length;
  await emit(page, "modpack://done", { instance_id: "own", error: null, cancelled: false });
  await page.waitForFunction((count) => window.__shell.find("modpack_status").length > count, before);
  await notice.waitFor({ state: "detached" });
  assert.equal(await page.locator(".toast", { hasText: "Modpack is up to date" }).count(), 0);

  // A newer version is an update again, its version with one "v" (the status is asked again at a game's end).
  await page.evaluate(() => Object.assign(window.__shell.state.modpackStatus.own, { latest_version: "v1.1", update_available: true }));
  await emit(page, "launch://exited", { instance_id: "own", code: 0, error: null, needs_relogin: false, cancelled: false, started: false });
  await hasText(page.locator(".play-notices"), "Modpack update available - v1.1");
  assert.equal(await page.locator(".play-view .play-button").innerText(), "UPDATE");
  assert.deepEqual(problems, []);
});

test("a dialog whose fields were changed stays on a press beside it; Escape still closes it", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "servers");
  await loaded(page);
  await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Servers" }).first().click();
  await hasText(page.locator(".servers-screen"), "4 servers");
  const add = page.getByRole("button", { name: "Add server", exact: true });
  const dialog = page.getByRole("dialog", { name: "Add server" });
  const besideIt = async () => {
    const panel = await dialog.boundingBox();
    await page.mouse.click(panel.x + panel.width + 50, panel.y + panel.height / 2);
  };

  // Untouched, a press beside it closes it, as before.
  await add.click();
  await dialog.waitFor();
  await besideIt();
  await dialog.waitFor({ state: "detached" });

  await add.click();
  await dialog.getByRole("textbox", { name: "Name" }).fill("My SMP");
  await dialog.getByRole("textbox", { name: "Address" }).fill("127.0.0.1:1");
  await dialog.getByRole("button", { name: "Test" }).click();
  await hasText(dialog.getByRole("status"), "Couldn't reach this server.");
  await besideIt();
  await page.waitForTimeout(400);
  assert.equal(await dialog.getByRole("textbox", { name: "Name" }).inputValue(), "My SMP");
  assert.equal(await dialog.getByRole("textbox", { name: "Address" }).inputValue(), "127.0.0.1:1");
  await hasText(dialog.getByRole("status"), "Couldn't reach this server.");
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached" });
  assert.equal((await page.evaluate(() => window.__shell.find("save_servers"))).length, 0);
  assert.deepEqual(problems, []);
});

test("a loader service's status answer and a pack file's failure open the banner with a plain line", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  const banner = page.locator(".error-banner");
  const status =
    'the launcher process failed: Mojang(Base(Internal { error: Status { code: 503, url: "http://127.0.0.1:41234/v2/versions/loader/1.21.4" }, origin: "fabric loader list" }))';
  // "own" is a Fabric instance.
  await emit(page, "launch://exited", { instance_id: "own", code: null, error: status, needs_relogin: false, cancelled: false, started: false });
  assert.equal(await hasText(banner.locator(".error-banner-plain"), "answered"), "The Fabric service answered 503");
  assert.equal(await banner.getByText("Mojang(").count(), 0);
  await banner.locator(".error-banner-plain").click();
  assert.equal(await hasText(banner.locator(".error-banner-detail"), "Mojang("), status);
  await banner.getByRole("button", { name: "Close" }).click();

  // A new Modrinth pack whose file answers 404: the install failed and took its instance along.
  const made = { id: "cool", name: "Cool Pack", featured: false, minecraft_version: "1.21.4", loader: "fabric" };
  await page.evaluate((instance) => window.__shell.state.instances.push(instance), made);
  await emit(page, "pack://started", made);
  await hasText(page.locator(".play-name"), "Cool Pack");
  await page.evaluate(() => {
    const { state } = window.__shell;
    state.instances = state.instances.filter((entry) => entry.id !== "cool");
  });
  const failed = "modpack error: cool-pack-1.0.mrpack: network error: download -> 404 Not Found";
  await emit(page, "pack://done", { instance: null, error: failed, cancelled: false });
  const plain = "cool-pack-1.0.mrpack of Cool Pack could not be downloaded: the server answered 404";
  assert.equal(await hasText(banner.locator(".error-banner-plain"), "could not be downloaded"), plain);
  // The selection went back to the instance selected before; the banner still names the pack.
  await hasText(page.locator(".play-name"), "Own");
  assert.equal(await banner.locator(".error-banner-plain").innerText(), plain);
  await banner.locator(".error-banner-plain").click();
  assert.equal(await hasText(banner.locator(".error-banner-detail"), "modpack error"), failed);
  assert.deepEqual(problems, []);
});
