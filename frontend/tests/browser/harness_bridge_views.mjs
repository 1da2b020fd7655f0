// The built page against the real back end for the views of an instance's worlds, servers,
// screenshots and schematics and for the global files: each road works on an instance of its own
// whose game folder the test fills with files in the game's formats, and checks the disk after.
import assert from "node:assert/strict";
import { existsSync, lstatSync, mkdirSync, readdirSync, readFileSync, readlinkSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { join, resolve } from "node:path";
import { after, before, test } from "node:test";
import { gunzipSync } from "node:zlib";
import { hasText, screenshot, testTimeout } from "./harness.mjs";
import { jpegSize, levelDat, pngOf, readZip, structureNbt } from "./harness_bridge_files.mjs";
import { startBridge } from "./harness_bridge_shell.mjs";

let bridge;
before(async () => {
  bridge = await startBridge();
});
after(() => bridge?.close());

/** A vanilla 1.20.1 instance made through the back end and selected; `change` edits its record. */
async function instance(name, change = (record) => record) {
  const created = await bridge.call("create_custom_instance", { name, minecraftVersion: "1.20.1", loader: "vanilla", loaderVersion: "" });
  const record = change(structuredClone(created));
  if (record !== created) await bridge.call("update_instance", { instance: record });
  await bridge.call("set_active_instance", { instanceId: created.id });
  const game = join(bridge.data, "instances", created.id, "minecraft");
  mkdirSync(game, { recursive: true });
  return { id: created.id, name, game };
}

async function openView(page, entry, view) {
  await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: entry }).first().click();
  await page.waitForSelector(`main[data-view="${view}"]`);
}

/** Writes `bytes` at `path`, making its folders. */
function put(path, bytes) {
  mkdirSync(resolve(path, ".."), { recursive: true });
  writeFileSync(path, bytes);
}

/** A port of this machine that nothing listens on: taken from the system, then let go. */
async function closedPort() {
  const server = createServer();
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  const { port } = server.address();
  await new Promise((done) => server.close(done));
  return port;
}

// Beyond 2^53: as a JavaScript number it would read as -4172144997902289400.
const seed = "-4172144997902289642";

test("a world written by the test shows its name, copies its whole seed, is backed up and deleted", { timeout: testTimeout }, async (t) => {
  const folder = "seed-world";
  // The instance joins this world at start: deleting the world must clear that.
  const pack = await instance("World Pack", (record) => ({ ...record, auto_join: { kind: "world", folder } }));
  const world = join(pack.game, "saves", folder);
  const level = levelDat({ name: "Seed Test World", seed, gameType: 1, difficulty: 3 });
  put(join(world, "level.dat"), level);

  const { page, problems } = await bridge.open(t);
  await openView(page, "Worlds", "worlds");
  const card = page.locator(".world-card").filter({ hasText: "Seed Test World" });
  await card.waitFor();
  // Game type 1 and difficulty 3 of the file.
  assert.match(await hasText(card.locator(".world-card-facts"), "1.20.1"), /^Creative\s*Hard\s*· 1\.20\.1$/);
  assert.equal((await card.locator(".world-seed").textContent()).trim(), seed);
  await screenshot(page, "bridge-worlds");

  await card.locator(".world-seed").click();
  await hasText(page.locator(".toast"), "Seed copied");
  assert.deepEqual(bridge.clipboard.filter((entry) => entry.page === page).map((entry) => entry.text), [seed]);

  await card.getByRole("button", { name: "More" }).click();
  await page.getByRole("menuitem", { name: "Back up now" }).click();
  const backup = await bridge.answered(page, "backup_world");
  assert.equal(backup.ok, true, backup.value);
  assert.deepEqual(backup.args, { instanceId: pack.id, world: folder });
  await hasText(page.locator(".toast"), "Backed up “Seed Test World”");
  const backups = readdirSync(join(pack.game, "backups"));
  assert.deepEqual(backups, [backup.value]);
  const entries = readZip(join(pack.game, "backups", backup.value));
  const archived = [...entries].filter(([name]) => name.endsWith("level.dat"));
  assert.equal(archived.length, 1, [...entries.keys()].join(", "));
  assert.deepEqual(archived[0][1], level);

  await card.getByRole("button", { name: "More" }).click();
  await page.getByRole("menuitem", { name: "Delete world" }).click();
  const question = page.getByRole("dialog", { name: "Delete world?" });
  await question.getByRole("button", { name: "Delete", exact: true }).click();
  const deleted = await bridge.answered(page, "delete_world");
  assert.equal(deleted.ok, true, deleted.value);
  assert.deepEqual(deleted.args, { instanceId: pack.id, folder });
  await card.waitFor({ state: "detached" });
  assert.equal(existsSync(world), false);
  // The backup is kept; the world is gone from the back end's list, and so is its auto-join.
  assert.deepEqual(readdirSync(join(pack.game, "backups")), backups);
  assert.deepEqual(await bridge.call("list_worlds", { instanceId: pack.id }), []);
  const saved = await bridge.answered(page, "update_instance", (call) => call.args.instance?.id === pack.id && call.args.instance.auto_join == null);
  assert.equal(saved.ok, true, saved.value);
  const stored = JSON.parse(readFileSync(join(bridge.data, "instances", pack.id, "instance.json"), "utf8"));
  assert.equal(stored.auto_join ?? null, null);
  assert.deepEqual(problems, []);
});

test("a server added with an empty name is written to servers.dat and shows as unreachable", { timeout: testTimeout }, async (t) => {
  const pack = await instance("Server Pack");
  const address = `127.0.0.1:${await closedPort()}`;
  const { page, problems } = await bridge.open(t);
  await openView(page, "Servers", "servers");
  await page.locator("main[data-view=servers]").getByRole("button", { name: "Add server" }).click();
  const dialog = page.getByRole("dialog", { name: "Add server" });
  await dialog.getByRole("textbox", { name: "Address" }).fill(address);
  await dialog.getByRole("button", { name: "Add server" }).click();

  const saved = await bridge.answered(page, "save_servers");
  assert.equal(saved.ok, true, saved.value);
  assert.ok(existsSync(join(pack.game, "servers.dat")));
  const listed = await bridge.call("list_servers", { instanceId: pack.id });
  assert.deepEqual(
    listed.map(({ name, ip }) => ({ name, ip })),
    [{ name: address, ip: address }],
  );

  // The status line reads the same before the first answer: it is judged after the ping.
  const ping = await bridge.answered(page, "ping_server", (call) => call.args.address === address);
  const row = page.locator(".server-item").filter({ hasText: address });
  await hasText(row.locator(".server-name"), address);
  await hasText(row.locator(".server-status-line"), "Offline or unreachable");
  assert.equal(ping.ok && ping.value?.online === true, false, JSON.stringify(ping.value));
  await screenshot(page, "bridge-servers");
  assert.deepEqual(problems, []);
});

test("a PNG in screenshots gets a real thumbnail in its tile, and the tile's delete removes the file", { timeout: testTimeout }, async (t) => {
  const pack = await instance("Screenshot Pack");
  const name = "2024-05-01_12.00.00.png";
  const file = join(pack.game, "screenshots", name);
  put(file, pngOf(960, 540));

  const { page, problems } = await bridge.open(t);
  await openView(page, "Screenshots", "screenshots");
  const thumb = await bridge.answered(page, "screenshot_thumb", (call) => call.args.path === file);
  assert.equal(thumb.ok, true, thumb.value);
  assert.equal(thumb.args.large, false);
  assert.equal(resolve(thumb.value, ".."), join(bridge.data, "thumbnails"));
  // Scaled to fit the small square, as a JPEG.
  assert.deepEqual(jpegSize(readFileSync(thumb.value)), { width: 480, height: 270 });

  const tile = page.locator(".shot-tile").filter({ has: page.getByRole("button", { name }) });
  const picture = tile.locator("img.shot-tile-img.loaded");
  await picture.waitFor();
  assert.equal(await picture.evaluate((image) => image.naturalWidth), 480);
  assert.ok(bridge.assets.some((asset) => asset.page === page && asset.path === thumb.value));
  await screenshot(page, "bridge-screenshots");

  await tile.getByRole("button", { name: "Delete" }).click();
  const deleted = await bridge.answered(page, "delete_screenshot");
  assert.equal(deleted.ok, true, deleted.value);
  assert.deepEqual(deleted.args, { instanceId: pack.id, name });
  await tile.waitFor({ state: "detached" });
  assert.equal(existsSync(file), false);
  assert.deepEqual(problems, []);
});

test("an .nbt structure in the schematic folder is listed and converted to .schem", { timeout: testTimeout }, async (t) => {
  const pack = await instance("Schematic Pack", (record) => ({ ...record, integrations: { createmod_schematics: true } }));
  const folder = join(pack.game, "schematics");
  put(join(folder, "tiny-row.nbt"), structureNbt(3));

  const { page, problems } = await bridge.open(t);
  await openView(page, "Schematics", "schematics");
  const row = page.locator(".schematic-item").filter({ hasText: "tiny-row.nbt" });
  await hasText(row.locator(".schematic-format"), ".nbt");
  await screenshot(page, "bridge-schematics");

  await row.getByRole("button", { name: "Convert schematic" }).click();
  const choice = page.locator(".file-type-dialog");
  await choice.locator(".file-type-option").filter({ hasText: ".schem" }).filter({ hasNotText: ".schematic" }).click();
  const converted = await bridge.answered(page, "convert_schematic");
  assert.equal(converted.ok, true, converted.value);
  assert.deepEqual(
    { instanceId: converted.args.instanceId, path: converted.args.path, format: converted.args.format },
    { instanceId: pack.id, path: join(folder, "tiny-row.nbt"), format: "schem" },
  );
  // Its progress events carried the operation id the page chose.
  const progress = bridge.events.filter((event) => event.event === "schematic://progress" && event.payload.operation_id === converted.args.operationId);
  assert.ok(progress.length > 0);

  const made = readdirSync(folder).filter((file) => file.endsWith(".schem"));
  assert.equal(made.length, 1, readdirSync(folder).join(", "));
  // A gzip NBT file that keeps the blocks of the structure.
  const schem = gunzipSync(readFileSync(join(folder, made[0]))).toString("latin1");
  assert.ok(schem.includes("minecraft:stone") && schem.includes("minecraft:oak_log[axis=x]"), schem);
  assert.ok(existsSync(join(folder, "tiny-row.nbt")));
  await page.locator(".schematic-item").filter({ hasText: made[0] }).waitFor();
  assert.deepEqual(problems, []);
});

test("a profile with options.txt, saved and assigned, leaves options.txt a link into the shared folder", { timeout: testTimeout }, async (t) => {
  const settings = await bridge.call("get_settings");
  await bridge.call("save_settings", { settings: { ...settings, global_files_enabled: true } });
  t.after(async () => {
    const current = await bridge.call("get_settings");
    await bridge.call("save_settings", { settings: { ...current, global_files_enabled: false } });
  });
  const pack = await instance("Options Pack");
  const options = join(pack.game, "options.txt");
  put(options, "renderDistance:12\n");

  const { page, problems } = await bridge.open(t);
  await openView(page, "Global Files", "global-files");
  await page.getByRole("button", { name: "Create profile" }).click();
  const editor = page.getByRole("region", { name: "Shared files & folders" });
  await editor.getByRole("textbox", { name: "Profile name" }).fill("Shared Options");
  await hasText(editor.getByRole("button", { name: "Copy new files from" }), "Options Pack");
  await editor.getByRole("checkbox", { name: "options.txt", exact: true }).click();
  await editor.getByRole("button", { name: "Save and apply" }).click();

  const saved = await bridge.answered(page, "save_global_files_profile");
  assert.equal(saved.ok, true, saved.value);
  assert.deepEqual(saved.args, { profile: { id: "shared-options", name: "Shared Options", paths: ["options.txt"] }, sourceInstanceId: pack.id });
  const shared = join(bridge.data, "shared", "global-files", "shared-options", "options.txt");
  assert.equal(readFileSync(shared, "utf8"), "renderDistance:12\n");
  const config = await bridge.call("global_files_config");
  assert.deepEqual(
    config.profiles.filter((profile) => profile.id === "shared-options").map(({ name, paths }) => ({ name, paths })),
    [{ name: "Shared Options", paths: ["options.txt"] }],
  );

  // The instance follows Default until it is given the new profile.
  // The screen reloads the configuration and the instances after the save; a list opened while
  // that lands may close again, so it is opened until the new profile can be chosen.
  const sharing = page.getByRole("button", { name: "Options Pack: Sharing profile" });
  const choice = page.getByRole("option", { name: "Shared Options" });
  for (let tries = 0; ; tries += 1) {
    if ((await sharing.getAttribute("aria-expanded")) !== "true") await sharing.click();
    try {
      await choice.click({ timeout: 10_000 });
      break;
    } catch (failure) {
      if (tries >= 4) throw failure;
    }
  }
  const assigned = await bridge.answered(page, "set_instance_global_files");
  assert.equal(assigned.ok, true, assigned.value);
  assert.deepEqual(assigned.args, { instanceId: pack.id, enabled: true, profileId: "shared-options" });
  // The local file in the link's way is moved aside into the instance's backups, never deleted.
  assert.equal(assigned.value.linked, 1);
  assert.equal(assigned.value.backups.length, 1, JSON.stringify(assigned.value));
  const [moved] = assigned.value.backups;
  assert.ok(moved.startsWith(join(bridge.data, "instances", pack.id, "global-files-backups")), moved);
  assert.equal(readFileSync(moved, "utf8"), "renderDistance:12\n");
  assert.equal(lstatSync(options).isSymbolicLink(), true);
  assert.equal(resolve(pack.game, readlinkSync(options)), shared);
  assert.equal(readFileSync(options, "utf8"), "renderDistance:12\n");
  await hasText(page.locator(".toast"), "Global files updated");
  await screenshot(page, "bridge-global-files");
  assert.deepEqual(problems, []);
});
