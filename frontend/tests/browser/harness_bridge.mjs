// The built page against the real back end: every call goes through one `vexora-harness
// dispatch` process on a scratch data folder, so argument names and record shapes are the back
// end's own. Each road works on an instance of its own whose mods folder holds two real jars.
import assert from "node:assert/strict";
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { basename, join } from "node:path";
import { after, before, test } from "node:test";
import { hasText, screenshot, testTimeout } from "./harness.mjs";
import { fabricJar, readZip, zipOf } from "./harness_bridge_files.mjs";
import { startBridge } from "./harness_bridge_shell.mjs";

let bridge;
before(async () => {
  bridge = await startBridge();
});
after(() => bridge?.close());

const jars = [
  { file: "alpha-1.0.jar", mod: { id: "alpha", name: "Alpha", version: "1.0" } },
  { file: "beta-2.0.jar", mod: { id: "beta", name: "Beta", version: "2.0" } },
];

/** A Fabric 1.20.1 instance made through the back end, selected, with the two jars in `mods`. */
async function instanceWithJars(name) {
  const instance = await bridge.call("create_custom_instance", {
    name,
    minecraftVersion: "1.20.1",
    loader: "fabric",
    loaderVersion: "0.15.11",
  });
  await bridge.call("set_active_instance", { instanceId: instance.id });
  const mods = join(bridge.data, "instances", instance.id, "minecraft", "mods");
  mkdirSync(mods, { recursive: true });
  for (const jar of jars) writeFileSync(join(mods, jar.file), fabricJar(jar.mod));
  return { id: instance.id, name, mods };
}

const row = (page, text) => page.locator("main[data-view=mods] li.content-item").filter({ hasText: text });

async function openContent(page) {
  await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Content" }).first().click();
  await page.waitForSelector("main[data-view=mods]");
  for (const jar of jars) await row(page, jar.file).waitFor();
}

test("the Content view lists both jars; its switch and remove act on the files", { timeout: testTimeout }, async (t) => {
  const instance = await instanceWithJars("Switch Pack");
  const { page, problems } = await bridge.open(t);
  await openContent(page);
  await hasText(page.locator(".content-subtitle"), "2 installed");
  await screenshot(page, "bridge-content");

  await row(page, "alpha-1.0.jar").getByRole("switch").click();
  const toggled = await bridge.answered(page, "set_content_enabled");
  assert.equal(toggled.ok, true, toggled.value);
  assert.deepEqual(toggled.args, { instanceId: instance.id, path: "mods/alpha-1.0.jar", enabled: false });
  assert.deepEqual(readdirSync(instance.mods).sort(), ["alpha-1.0.jar.disabled", "beta-2.0.jar"]);

  await row(page, "beta-2.0.jar").getByRole("button", { name: "Remove" }).click();
  const removed = await bridge.answered(page, "remove_content");
  assert.equal(removed.ok, true, removed.value);
  assert.deepEqual(readdirSync(instance.mods), ["alpha-1.0.jar.disabled"]);

  // What the back end lists now is what the refreshed screen shows.
  const listed = await bridge.call("list_mods", { instanceId: instance.id });
  assert.deepEqual(
    listed.map(({ path, enabled, source }) => ({ path, enabled, source })),
    [{ path: "mods/alpha-1.0.jar", enabled: false, source: "local" }],
  );
  await page.getByRole("button", { name: "Refresh" }).click();
  await hasText(page.locator(".content-subtitle"), "1 installed");
  await page.locator("main[data-view=mods] li.content-item.disabled").filter({ hasText: "alpha-1.0.jar" }).waitFor();
  assert.equal(await page.locator("main[data-view=mods] li.content-item").count(), 1);
  assert.deepEqual(problems, []);
});

test("a JSON content-list export writes the list into the XDG download folder", { timeout: testTimeout }, async (t) => {
  const instance = await instanceWithJars("List Pack");
  const { page, problems } = await bridge.open(t);
  await openContent(page);
  await page.locator(".content-head").getByRole("button", { name: "Export" }).click();
  const dialog = page.getByRole("dialog", { name: "Export content list" });
  await dialog.getByRole("radio", { name: "JSON" }).click();
  await screenshot(page, "bridge-content-export");
  await dialog.getByRole("button", { name: "Export" }).click();
  const written = await bridge.answered(page, "write_export_file");
  assert.equal(written.ok, true, written.value);
  await dialog.waitFor({ state: "detached" });

  // Local jars: no detail lookups, empty authors and addresses, the back end's order.
  const entry = (file) => ({ name: file, version: "", filename: file, author: "", url: "", source: "local", category: "mods" });
  const expected = JSON.stringify({ pack: instance.name, content: jars.map((jar) => entry(jar.file)) }, null, 2);
  assert.equal(written.value, join(bridge.downloads, "List-Pack-content.json"));
  assert.equal(readFileSync(written.value, "utf8"), expected);
  assert.equal(bridge.calls.filter((call) => call.page === page && call.cmd === "content_detail").length, 0);
  // The file manager is asked to show it, and the shell answers that without opening one.
  await bridge.answered(page, "reveal_path", (call) => call.args.path === written.value);
  assert.deepEqual(problems, []);
});

test("the export dialog's packwiz export writes a zip and keeps its saved configuration", { timeout: testTimeout }, async (t) => {
  const instance = await instanceWithJars("Export Pack");
  const { page, problems } = await bridge.open(t);
  // Escape on the play view leads to the instance library; the card's menu offers the export.
  await page.keyboard.press("Escape");
  await page.waitForSelector('main[data-view="instances"]');
  // The menu closes on any scroll, so the card is brought into view before the press.
  const card = page.locator(`.lx-card[data-instance-id="${instance.id}"]`).first();
  await card.scrollIntoViewIfNeeded();
  await card.click({ button: "right" });
  await page.getByRole("menuitem", { name: "Export…" }).click();
  const dialog = page.getByRole("dialog", { name: "Export modpack" });
  await dialog.waitFor();
  await hasText(dialog, "packwiz");
  await dialog.getByRole("button", { name: "Next" }).click();
  await dialog.getByRole("textbox", { name: "Author" }).fill("Bridge Tester");
  await dialog.getByRole("textbox", { name: "Version" }).fill("2.0.0");
  await dialog.getByRole("button", { name: "Next" }).click();
  // Loose jars are no platform mods: the export tree offers them as files, both selected.
  await hasText(dialog.locator('[data-panel="mods"] .pack-export-panel-count'), "0 of 0 selected");
  assert.equal(await hasText(dialog.locator('[data-panel="files"] .pack-export-panel-count'), /\d/), "2");
  await screenshot(page, "bridge-pack-export-contents");

  await dialog.getByRole("button", { name: "Save as config" }).click();
  const prompt = page.getByRole("dialog", { name: "Save export config" });
  await prompt.getByRole("textbox").fill("Bridge config");
  await prompt.getByRole("button", { name: "Save config" }).click();
  const saved = await bridge.answered(page, "save_export_config");
  assert.equal(saved.ok, true, saved.value);
  await hasText(dialog, "Editing · Bridge config");
  // The list reloaded from the back end shows the stored record's format and file count.
  await hasText(dialog.locator(`.pack-export-config[data-config="${saved.value.id}"]`), /packwiz ·\s*2 files/);

  await dialog.getByRole("button", { name: "Export", exact: true }).click();
  const exported = await bridge.answered(page, "export_modpack_selected", () => true, { timeout: 180_000 });
  assert.equal(exported.ok, true, exported.value);
  await hasText(page.locator(".toast"), "Exported to");

  assert.equal(basename(exported.value).endsWith(".zip"), true, exported.value);
  assert.equal(join(exported.value, ".."), bridge.downloads);
  const entries = readZip(exported.value);
  const packToml = entries.get("pack.toml")?.toString("utf8") ?? "";
  assert.match(packToml, /name = "Export Pack"/);
  assert.match(packToml, /author = "Bridge Tester"/);
  assert.match(packToml, /version = "2\.0\.0"/);
  assert.match(packToml, /minecraft = "1\.20\.1"/);
  assert.ok(entries.has("index.toml"), [...entries.keys()].join(", "));
  for (const jar of jars) assert.deepEqual(entries.get(`mods/${jar.file}`), readFileSync(join(instance.mods, jar.file)));

  const stored = JSON.parse(readFileSync(join(bridge.data, "instances", instance.id, "export_configs.json"), "utf8"));
  assert.equal(stored.length, 1);
  const [config] = stored;
  assert.deepEqual(
    { id: config.id, name: config.name, format: config.format, pack_name: config.pack_name, author: config.author, version: config.version },
    { id: saved.value.id, name: "Bridge config", format: "packwiz", pack_name: "Export Pack", author: "Bridge Tester", version: "2.0.0" },
  );
  assert.deepEqual(config.selection.mods, []);
  assert.deepEqual([...config.selection.files].sort(), jars.map((jar) => `mods/${jar.file}`));
  assert.deepEqual(problems, []);
});

test("an overrides-only .mrpack uploaded from the Modrinth tab installs and opens its play view", { timeout: testTimeout }, async (t) => {
  // The page opens on a selected instance; the pack becomes another one.
  await instanceWithJars("Upload Base");
  const index = {
    formatVersion: 1,
    game: "minecraft",
    versionId: "1.0.0",
    name: "Overrides Pack",
    files: [],
    dependencies: { minecraft: "1.20.1" },
  };
  const pack = join(bridge.root, "overrides-pack.mrpack");
  writeFileSync(pack, zipOf({ "modrinth.index.json": JSON.stringify(index), "overrides/config/bridge.txt": "from the pack\n" }));

  const { page, problems } = await bridge.open(t);
  await page.keyboard.press("Escape");
  await page.waitForSelector('main[data-view="instances"]');
  await page.getByRole("button", { name: "New instance" }).first().click();
  const dialog = page.getByRole("dialog", { name: "New instance" });
  await dialog.getByRole("button", { name: "Modrinth", exact: true }).click();
  bridge.answerPicker(pack);
  await dialog.getByRole("button", { name: "Upload a .mrpack / CurseForge .zip instead" }).click();

  const preflight = await bridge.answered(page, "preflight_modpack_file");
  assert.deepEqual(preflight.args, { filePath: pack, source: "modrinth" });
  // Nothing to choose and nothing to fetch by hand: the install starts without a step.
  assert.deepEqual({ ok: preflight.ok, value: preflight.value }, { ok: true, value: { optional: [], blocked: [] } });
  const install = await bridge.answered(page, "install_modpack_file");
  assert.equal(install.ok, true, install.value);
  assert.deepEqual(install.args, { filePath: pack, source: "modrinth", name: "overrides-pack", optional: [], manualMods: [] });

  // The root follows the install's events: the dialog closes on the start, the new instance is
  // selected on the play view, and the end reloads its record with the pack's game version.
  await dialog.waitFor({ state: "detached" });
  const started = await waitForEvent("pack://started");
  const created = started.payload.id;
  await bridge.answered(page, "set_active_instance", (call) => call.args.instanceId === created);
  const done = await waitForEvent("pack://done");
  assert.deepEqual({ id: done.payload.instance?.id, error: done.payload.error ?? null, cancelled: done.payload.cancelled ?? false }, { id: created, error: null, cancelled: false });
  await hasText(page.locator(".toast"), "Installed overrides-pack");
  const play = page.locator("main[data-view=play]");
  await hasText(play, "overrides-pack");
  await hasText(play, "1.20.1");
  const game = join(bridge.data, "instances", created, "minecraft");
  assert.equal(readFileSync(join(game, "config", "bridge.txt"), "utf8"), "from the pack\n");
  await screenshot(page, "bridge-modpack-installed");
  assert.deepEqual(problems, []);
});

/** The first event of `name` from the back end, once it has come. */
async function waitForEvent(name, timeout = 120_000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const found = bridge.events.find((event) => event.event === name);
    if (found) return found;
    assert.ok(Date.now() < deadline, `no ${name} event`);
    await new Promise((tick) => setTimeout(tick, 50));
  }
}
