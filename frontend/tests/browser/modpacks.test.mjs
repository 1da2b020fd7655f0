// Modpacks by mouse: the pack export dialog through its three steps with flavor groups, signing
// and a saved configuration; the first play of a signed packwiz pack through the flavor dialog;
// a CurseForge pack from the browser through its optional and hand-download steps to the
// install; and the pictures of these screens in the grey and light themes.
import assert from "node:assert/strict";
import { test } from "node:test";
import { browserSuite, hasText, heldRequest, loaded, nextRequest, requests, screenshot, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

const k = "/data/instances/wiz/mods/";
const card = (page, id) => page.locator(`.lx-card[data-instance-id="${id}"]`);

async function start(t, scenario) {
  const opened = await open(t, scenario);
  await loaded(opened.page);
  return opened;
}

async function openLibrary(page) {
  await page.keyboard.press("Escape");
  await page.waitForSelector('main[data-view="instances"]');
}

async function openExport(page) {
  await openLibrary(page);
  // The library's tip may still slide in and move the cards: press again until the menu shows.
  const entry = page.getByRole("menuitem", { name: "Export…" });
  for (let tries = 0; tries < 10 && !(await entry.isVisible()); tries += 1) {
    await card(page, "wiz").click({ button: "right" });
    await entry.waitFor({ timeout: 1000 }).catch(() => undefined);
  }
  await entry.click();
  const dialog = page.getByRole("dialog", { name: "Export modpack" });
  await dialog.getByRole("switch", { name: "Enable unsup flavors" }).waitFor();
  return dialog;
}

/** Names the new group's two choices; the group is the last one of the editor. */
async function addGroup(dialog, name, choices) {
  await dialog.getByRole("button", { name: "Add flavor group" }).click();
  const group = dialog.locator(".flavor-group").last();
  await group.getByPlaceholder("Group name (e.g. Rendering Mod)").fill(name);
  const fields = group.getByPlaceholder("Choice name (e.g. Sodium)");
  for (const [at, choice] of choices.entries()) await fields.nth(at).fill(choice);
}

async function assignFlavor(dialog, mod, choice) {
  const row = dialog.locator(".export-mod").filter({ has: dialog.page().locator(".export-mod-name", { hasText: mod }) });
  await row.getByRole("button", { name: "Flavor", exact: true }).click();
  await row.locator(".export-mod-extra").getByRole("button", { name: choice, exact: true }).click();
}

/** The export dialog's three steps: unsup on, details with signing, then two flavor groups. */
async function walkExport(page, pictures) {
  const dialog = await openExport(page);
  await dialog.getByRole("switch", { name: "Enable unsup flavors" }).click();
  if (pictures) await screenshot(page, `pack-export-format-${pictures}`);
  await dialog.getByRole("button", { name: "Next", exact: true }).click();

  await dialog.getByRole("textbox", { name: "Author" }).fill("Merlin");
  await dialog.getByRole("textbox", { name: "Version" }).fill("2.0.0");
  await dialog.getByRole("switch", { name: "Sign this pack" }).click();
  await nextRequest(page, "unsup_public_key", { instanceId: "wiz", format: "signify" });
  await hasText(dialog, "public_key=RWQf6LRCGA9i53mlYecO4IzT51TGPpvW");
  // A CurseForge mod is selected: the weaker hash is pointed out.
  await hasText(dialog, "Some selected CurseForge mods use SHA-1");
  if (pictures) await screenshot(page, `pack-export-details-${pictures}`);
  await dialog.getByRole("button", { name: "Next", exact: true }).click();

  await dialog.getByRole("button", { name: "Add flavor group" }).waitFor();
  await addGroup(dialog, "Shaders", ["Iris", "Oculus"]);
  await addGroup(dialog, "Minimap", ["Xaero", "None"]);
  await dialog.getByRole("button", { name: /^Mods & content/ }).click();
  await assignFlavor(dialog, "Iris Shaders", "Iris");
  await assignFlavor(dialog, "Oculus", "Oculus");
  await assignFlavor(dialog, "Xaero's Minimap", "Xaero");
  if (pictures) await screenshot(page, `pack-export-contents-${pictures}`);
  return dialog;
}

test("the export dialog saves and exports a signed packwiz pack with two flavor groups", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await start(t, "packs");
  const dialog = await walkExport(page, null);

  await dialog.getByRole("button", { name: "Save as config" }).click();
  const prompt = page.getByRole("dialog", { name: "Save export config" });
  await prompt.getByRole("textbox").fill("Release");
  await prompt.getByRole("button", { name: "Save config" }).click();
  const { args } = await nextRequest(page, "save_export_config");
  const group = (id, name, choices) => ({
    id,
    name,
    description: "",
    side: "both",
    choices: choices.map(([choiceId, choiceName], at) => ({ id: choiceId, name: choiceName, description: "", default: at === 0 })),
  });
  const selection = {
    // The disabled jar stays out; the files marked for export are in.
    mods: [`${k}sodium-fabric-0.6.0.jar`, `${k}iris-1.8.4.jar`, `${k}oculus-1.8.0.jar`, `${k}xaeros-minimap-24.6.jar`],
    files: ["config/sodium-options.json", "config/iris.properties"],
    optional: {},
    // Ids are made from the names.
    flavor_groups: [
      group("shaders", "Shaders", [
        ["iris", "Iris"],
        ["oculus", "Oculus"],
      ]),
      group("minimap", "Minimap", [
        ["xaero", "Xaero"],
        ["none", "None"],
      ]),
    ],
    flavor_assignments: { [`${k}iris-1.8.4.jar`]: ["iris"], [`${k}oculus-1.8.0.jar`]: ["oculus"], [`${k}xaeros-minimap-24.6.jar`]: ["xaero"] },
  };
  assert.deepEqual(
    { ...args.config, selection: { ...args.config.selection, mods: [...args.config.selection.mods].sort(), files: [...args.config.selection.files].sort() } },
    {
      id: "",
      name: "Release",
      format: "packwiz",
      pack_name: "Wizard Pack",
      author: "Merlin",
      version: "2.0.0",
      selection: { ...selection, mods: [...selection.mods].sort(), files: [...selection.files].sort() },
      created_at: 0,
      unsup: true,
      sign: true,
      sign_format: "signify",
    },
  );
  assert.equal(args.instanceId, "wiz");
  await hasText(page.locator(".toast-success"), "Config saved");
  await hasText(dialog, "Editing · Release");
  await hasText(dialog.locator(".pack-export-configs, .saved-configs, aside").first(), "packwiz · 6 files");
  await dialog.getByRole("button", { name: "Update config" }).waitFor();

  await dialog.getByRole("button", { name: "Export", exact: true }).click();
  const exported = await nextRequest(page, "export_modpack_selected");
  assert.deepEqual(exported.args.meta, { name: "Wizard Pack", author: "Merlin", version: "2.0.0", mc_version: "1.21.1", loader: "fabric", loader_version: null });
  assert.deepEqual(
    { format: exported.args.format, unsup: exported.args.unsup, sign: exported.args.sign, signFormat: exported.args.signFormat },
    { format: "packwiz", unsup: true, sign: true, signFormat: "signify" },
  );
  assert.deepEqual(exported.args.selection.flavor_assignments, selection.flavor_assignments);
  await hasText(page.locator(".toast-success"), "Exported to /home/user/Downloads/Wizard Pack.zip");

  // Saved and not edited since: closing asks nothing.
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached" });
  assert.deepEqual(problems, []);
});

test("the first play of a signed packwiz pack asks for its flavors, stores them and launches", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await start(t, "packs");
  await page.evaluate(() => window.__shell.hold("inspect_packwiz_flavors"));
  await page.locator("main[data-view=play] .play-button").click();
  const held = await heldRequest(page, "inspect_packwiz_flavors");
  assert.equal(held.args.url, "https://packs.example.org/wizard/pack.toml");
  await hasText(page.getByRole("dialog"), "Checking for optional content…");
  await page.evaluate(() => window.__shell.release("inspect_packwiz_flavors"));

  const dialog = page.getByRole("dialog", { name: "Flavors" });
  await hasText(dialog, "Wizard Pack · 2 choices to make");
  // The pack's descriptions are Markdown.
  await dialog.locator(".flavor-desc strong", { hasText: "shader" }).waitFor();
  // The on/off group is one check box, shown before "Shaders"; the defaults are chosen.
  const minimap = dialog.getByRole("checkbox", { name: "Minimap" });
  assert.equal(await minimap.getAttribute("aria-checked"), "false");
  assert.equal(await dialog.getByRole("radio", { name: "Iris" }).getAttribute("aria-checked"), "true");
  await minimap.click();
  await dialog.getByRole("radio", { name: "Oculus" }).click();
  await dialog.getByRole("button", { name: "Install & play" }).click();
  // Stored in the order the pack gives its groups, then launched.
  await nextRequest(page, "set_packwiz_flavors", { id: "wiz", flavors: ["oculus", "minimap_on"] });
  await nextRequest(page, "launch", { instanceId: "wiz" });
  await dialog.waitFor({ state: "detached" });
  assert.equal((await requests(page, "launch")).length, 1);
  assert.deepEqual(problems, []);
});

test("the flavor dialog's back closes it without launching", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await start(t, "packs");
  await page.locator("main[data-view=play] .play-button").click();
  const dialog = page.getByRole("dialog", { name: "Flavors" });
  await dialog.getByRole("button", { name: "Back" }).click();
  await dialog.waitFor({ state: "detached" });
  assert.equal((await requests(page, "set_packwiz_flavors")).length, 0);
  assert.equal((await requests(page, "launch")).length, 0);
  assert.deepEqual(problems, []);
});

/** The CurseForge tab of "New instance" on the pack's page. */
async function openCurseForgePack(page) {
  await openLibrary(page);
  await page.getByRole("button", { name: "New instance" }).first().click();
  const dialog = page.getByRole("dialog", { name: "New instance" });
  await dialog.getByRole("button", { name: "CurseForge", exact: true }).click();
  await dialog.locator(".hit-row", { hasText: "Cobblemon Academy" }).waitFor();
  return dialog;
}

/** From the pack's page to the hand-download step, with JourneyMap chosen besides EMI. */
async function toManualStep(page, dialog) {
  await dialog.locator(".hit-row", { hasText: "Cobblemon Academy" }).click();
  await nextRequest(page, "modpack_versions", { source: "curseforge", projectId: "925200" });
  await dialog.getByRole("button", { name: "Install latest" }).click();
  await nextRequest(page, "preflight_modpack", { source: "curseforge", projectId: "925200", versionId: "5812345" });
  await hasText(dialog, "Cobblemon Academy · 3 optional mods");
  await dialog.getByRole("checkbox", { name: /JourneyMap/ }).click();
  return dialog.getByRole("button", { name: "Install with 2 extras" });
}

test("a CurseForge pack goes through its optional and hand-download steps to the install", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await start(t, "packs");
  await page.evaluate(() => {
    window.__shell.state.downloads["/home/user/Downloads"] = ["OptiFabric-1.14.3.jar"];
    window.__shell.state.validFiles.push("/home/user/Desktop/JourneyMap-1.21.1-6.0.0.jar");
  });
  const dialog = await openCurseForgePack(page);
  assert.equal(await dialog.getByRole("checkbox", { name: /EMI/ }).count(), 0);
  await (await toManualStep(page, dialog)).click();

  // The required file and the chosen optional one; the optional one not chosen is not asked for.
  await hasText(dialog, "Cobblemon Academy · 2 files to download by hand");
  await hasText(dialog.locator(".preflight-folder"), "/home/user/Downloads");
  await nextRequest(page, "scan_manual_mods", {
    folders: ["/home/user/Downloads"],
    wanted: [
      { filename: "OptiFabric-1.14.3.jar", sha1: "0a1b2c" },
      { filename: "journeymap-1.21.1-6.0.0.jar", sha1: "3d4e5f" },
    ],
  });
  await hasText(dialog, "Files needed (1/2)");
  const proceed = dialog.getByRole("button", { name: "Waiting for the remaining downloads…" });
  assert.ok(await proceed.isDisabled());

  // Another watched folder goes through the root's settings save.
  await page.evaluate(() => window.__shell.state.picked.push("/home/user/Mods"));
  await dialog.getByRole("button", { name: "Add folder" }).click();
  await nextRequest(page, "save_settings", { settings: { manual_download_folders: ["/home/user/Downloads", "/home/user/Mods"] } });
  await hasText(dialog.locator(".preflight-folder").nth(1), "/home/user/Mods");

  // A jar whose name matches regardless of case, checked by its SHA-1.
  await page.evaluate(() => window.__shell.state.picked.push("/home/user/Desktop/JourneyMap-1.21.1-6.0.0.jar"));
  await dialog.getByRole("button", { name: "Add file" }).click();
  await nextRequest(page, "validate_manual_mod", { path: "/home/user/Desktop/JourneyMap-1.21.1-6.0.0.jar", sha1: "3d4e5f" });
  await hasText(dialog, "Files needed (2/2)");
  await dialog.getByRole("button", { name: "Continue install" }).click();

  const install = await nextRequest(page, "install_modpack");
  assert.deepEqual(install.args, {
    source: "curseforge",
    projectId: "925200",
    versionId: "5812345",
    name: "Cobblemon Academy",
    optional: ["opt-emi", "opt-jm"],
    manualMods: [
      ["OptiFabric-1.14.3.jar", "/home/user/Downloads/OptiFabric-1.14.3.jar"],
      ["journeymap-1.21.1-6.0.0.jar", "/home/user/Desktop/JourneyMap-1.21.1-6.0.0.jar"],
    ],
  });
  assert.deepEqual(problems, []);
});

test("a picked jar that fails its check is reported and not counted", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await start(t, "packs");
  const dialog = await openCurseForgePack(page);
  await (await toManualStep(page, dialog)).click();
  await page.evaluate(() => window.__shell.state.picked.push("/tmp/OPTIFABRIC-1.14.3.jar", "/tmp/unrelated.jar"));
  await dialog.getByRole("button", { name: "Add file" }).click();
  await hasText(dialog.getByRole("alert"), "OptiFabric-1.14.3.jar looks empty or corrupt. Please download it again.");
  // A name that matches nothing is not even checked.
  await dialog.getByRole("button", { name: "Add file" }).click();
  await page.waitForFunction(() => window.__shell.state.picked.length === 0);
  assert.equal((await requests(page, "validate_manual_mod")).length, 1);
  await hasText(dialog, "Files needed (0/2)");
  assert.deepEqual(problems, []);
});

for (const look of ["grey", "light"]) {
  test(`the modpack screens in the ${look} theme`, { timeout: testTimeout }, async (t) => {
    const { page, problems } = await start(t, `packs%2B${look}`);
    await page.locator("main[data-view=play] .play-button").click();
    // The descriptions' Markdown arrives with its own chunk.
    await page.getByRole("dialog", { name: "Flavors" }).locator(".flavor-desc em", { hasText: "Forge" }).waitFor();
    await screenshot(page, `flavor-dialog-${look}`);
    await page.keyboard.press("Escape");
    await page.getByRole("dialog", { name: "Flavors" }).waitFor({ state: "detached" });

    const exporter = await walkExport(page, look);
    await page.keyboard.press("Escape");
    await page.getByRole("dialog", { name: "Cancel export?" }).getByRole("button", { name: "Discard" }).click();
    await exporter.waitFor({ state: "detached" });

    const dialog = await openCurseForgePack(page);
    await screenshot(page, `modpack-browser-${look}`);
    const install = await toManualStep(page, dialog);
    await dialog.locator(".hit-row", { hasText: "Cobblemon Academy" }).waitFor({ state: "hidden" });
    await screenshot(page, `optional-content-${look}`);
    await install.click();
    await hasText(dialog, "Files needed (0/2)");
    await screenshot(page, `manual-downloads-${look}`);
    // Back to the pack's page, which the steps kept.
    await page.keyboard.press("Escape");
    await hasText(dialog, "A pack about catching creatures.");
    await screenshot(page, `modpack-detail-${look}`);
    await dialog.getByRole("button", { name: "Versions", exact: true }).click();
    await dialog.locator(".version-list li").first().waitFor();
    await screenshot(page, `modpack-versions-${look}`);
    await dialog.getByRole("button", { name: "Close" }).first().click();
    await dialog.waitFor({ state: "detached" });

    for (const id of ["wiz", "cf-pack"]) {
      await card(page, id).hover();
      await card(page, id).locator(".lx-card-settings").click();
      await page.waitForSelector('main[data-view="instance-settings"]');
      const section = page.locator(".section-card").filter({ has: page.locator(".modpack-rows") });
      await section.scrollIntoViewIfNeeded();
      await screenshot(page, `instance-modpack-${id}-${look}`);
      await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: "Instances" }).first().click();
      await page.waitForSelector('main[data-view="instances"]');
    }
    assert.deepEqual(problems, []);
  });
}
