// The Servers view by mouse: live statuses with their coloured messages, a server added with an
// empty name and moved to the top, the removal of the quick-play target, the detail, and the
// pictures of the screen and its dialogs in the grey and light themes.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, hasText, loaded, nextRequest, requests, screenshot, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

const row = (page, name) => page.locator(".server-item").filter({ has: page.locator(".server-name", { hasText: name }) });
// A row's own controls are reached by their labels.
const control = (row, label) => row.locator(`button[aria-label="${label}"]`);
const savedOrder = (saved) => saved.args.servers.map((entry) => entry.name);

async function openServers(t, scenario) {
  const opened = await open(t, scenario);
  await loaded(opened.page);
  await opened.page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Servers" }).first().click();
  await opened.page.waitForSelector('main[data-view="servers"]');
  await hasText(opened.page.locator(".servers-screen"), "4 servers");
  return opened;
}

test("pinged rows show their coloured message of the day, players and bars, never markup", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openServers(t, "servers");
  const hub = row(page, "Hypixel-like");
  // Only the first line of the message; §6§l colours and bolds "HUB ", §r resets.
  const first = hub.locator(".server-status-line span").first();
  await hasText(first, "HUB");
  assert.deepEqual(await first.evaluate((node) => [getComputedStyle(node).color, getComputedStyle(node).fontWeight]), ["rgb(255, 170, 0)", "700"]);
  assert.doesNotMatch(await hub.locator(".server-status-line").textContent(), /Second line/);
  await hasText(hub, "18231/100000");

  const friends = row(page, "Friends' SMP");
  const orange = friends.locator(".server-status-line span", { hasText: "Orange" });
  assert.equal(await orange.evaluate((node) => getComputedStyle(node).color), "rgb(255, 136, 0)");
  // Outside text stays text.
  await hasText(friends.locator(".server-status-line"), "plain <b>not bold</b>");
  assert.equal(await friends.locator(".server-status-line b").count(), 0);
  await hasText(row(page, "Old base"), "Offline or unreachable");

  // A featured server offers neither star, edit nor remove.
  const lobby = row(page, "Vexora Lobby");
  await hasText(lobby, "Featured");
  await hasText(lobby.locator(".server-status-line"), "Velocity 3.3");
  assert.equal(await control(hub, "Edit").count(), 1);
  assert.equal(await control(lobby, "Edit").count(), 0);
  assert.equal(await control(lobby, "Remove").count(), 0);

  // The detail shows the whole message and the facts.
  await hub.locator(".server-row").click();
  const detail = page.getByRole("dialog").filter({ hasText: "Message of the day" });
  await hasText(detail, "Second line");
  await hasText(detail, "Online · 35 ms");
  await hasText(detail, "18231 / 100000");
  await page.keyboard.press("Escape");
  await detail.waitFor({ state: "detached" });
  assert.equal((await requests(page, "ping_server")).length, 4);
  assert.deepEqual(problems, []);
});

test("a server added with an empty name is saved under its address, moved up, and its removal of the join target clears it", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openServers(t, "servers");
  await page.getByRole("button", { name: "Add server", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "Add server" });
  const address = dialog.getByRole("textbox", { name: "Address" });
  // An address of only spaces saves nothing.
  await address.fill("   ");
  assert.equal(await dialog.getByRole("button", { name: "Add server" }).isDisabled(), true);
  await address.fill("  127.0.0.1:1 ");
  await address.press("Enter");
  await nextRequest(page, "ping_server", { address: "127.0.0.1:1" });
  await hasText(dialog.getByRole("status"), "Couldn't reach this server.");
  // A failed test reads the same.
  await page.evaluate(() => (window.__shell.state.failing.ping_server = "timed out"));
  await dialog.getByRole("button", { name: "Test" }).click();
  await page.waitForFunction(() => window.__shell.find("ping_server", { address: "127.0.0.1:1" }).length === 2);
  await hasText(dialog.getByRole("status"), "Couldn't reach this server.");
  await page.evaluate(() => delete window.__shell.state.failing.ping_server);
  // Typing clears the result.
  await address.press("End");
  await address.press("Space");
  await dialog.getByRole("status").waitFor({ state: "detached" });
  await dialog.getByRole("button", { name: "Add server" }).click();
  await dialog.waitFor({ state: "detached" });

  const added = await nextRequest(page, "save_servers", { instanceId: "own" });
  assert.deepEqual(added.args.servers.at(-1), { name: "127.0.0.1:1", ip: "127.0.0.1:1", icon: null, has_icon: false, accept_textures: null, starred: false, featured: false });
  // Appended at the end; the featured server (listed first) never reaches servers.dat.
  assert.deepEqual(savedOrder(added), ["Hypixel-like", "Friends' SMP", "Old base", "127.0.0.1:1"]);
  const fresh = row(page, "127.0.0.1:1");
  await hasText(fresh, "Offline or unreachable");

  // The new row moves among the unstarred ones: two steps up to the top of its section.
  await fresh.hover();
  await control(fresh, "Move up").click();
  await page.waitForFunction(() => window.__shell.find("save_servers").length === 2);
  await fresh.hover();
  await control(fresh, "Move up").click();
  await page.waitForFunction(() => window.__shell.find("save_servers").length === 3);
  const moved = await requests(page, "save_servers");
  assert.deepEqual(savedOrder(moved[2]), ["Hypixel-like", "127.0.0.1:1", "Friends' SMP", "Old base"]);
  // The featured server above it never swaps.
  await fresh.hover();
  assert.equal(await control(fresh, "Move up").isDisabled(), true);
  // A search takes the arrows away.
  await page.getByPlaceholder("Search servers…").fill("1");
  await fresh.hover();
  assert.equal(await control(fresh, "Move down").count(), 0);
  await page.getByPlaceholder("Search servers…").fill("");

  // Removing the server the instance joins on start clears that target through the root's save.
  await control(row(page, "Friends' SMP"), "Remove Friends' SMP").click();
  const cleared = await nextRequest(page, "update_instance", { instance: { id: "own" } });
  assert.equal(cleared.args.instance.auto_join ?? null, null);
  await page.waitForFunction(() => window.__shell.find("save_servers").length === 4);
  assert.deepEqual(await page.evaluate(() => window.__shell.state.servers.own.map((entry) => entry.name)), ["Hypixel-like", "127.0.0.1:1", "Old base"]);
  await row(page, "Friends' SMP").waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
});

for (const look of ["grey", "light"]) {
  test(`the servers screen in the ${look} theme`, { timeout: testTimeout }, async (t) => {
    const { page, problems } = await openServers(t, `servers%2B${look}`);
    await hasText(row(page, "Hypixel-like"), "18231/100000");
    await hasText(row(page, "Old base"), "Offline or unreachable");
    await screenshot(page, `servers-${look}`);

    await row(page, "Hypixel-like").locator(".server-row").click();
    await hasText(page.getByRole("dialog"), "Second line");
    await screenshot(page, `server-detail-${look}`);
    await page.getByRole("dialog").getByRole("button", { name: "Edit" }).click();
    const editor = page.getByRole("dialog", { name: "Edit server" });
    await editor.getByRole("button", { name: "Test" }).click();
    await hasText(editor.getByRole("status"), "Online · 18231/100000");
    await screenshot(page, `server-edit-${look}`);
    assert.deepEqual(problems, []);
  });
}

test("the add-server dialog keeps its top edge and its Test button where they were when its result appears", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await openServers(t, "servers");
  await page.getByRole("button", { name: "Add server", exact: true }).click();
  const dialog = page.getByRole("dialog", { name: "Add server" });
  const address = dialog.getByRole("textbox", { name: "Address" });
  await address.fill("127.0.0.1:1");
  // At rest after the opening animation.
  await page.evaluate(() => Promise.all(document.getAnimations().map((animation) => animation.finished.catch(() => undefined))));
  const before = await dialog.boundingBox();
  const testButton = dialog.getByRole("button", { name: "Test" });
  const buttonBefore = await testButton.boundingBox();
  await testButton.click();
  await hasText(dialog.getByRole("status"), "Couldn't reach this server.");
  const after = await dialog.boundingBox();
  assert.ok(after.height > before.height + 10, `the dialog grew: ${before.height} → ${after.height}`);
  assert.ok(Math.abs(after.y - before.y) < 1, `its top stayed: ${before.y} → ${after.y}`);
  assert.ok(Math.abs((await testButton.boundingBox()).y - buttonBefore.y) < 1, "the Test button stayed under the pointer");
  assert.deepEqual(problems, []);
});
