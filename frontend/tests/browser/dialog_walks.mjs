// The focus by keyboard in every dialog and in the onboarding, shared by the Chromium and the
// WebKit walks: each dialog, opened from its opener, takes the focus, keeps Tab and Shift+Tab
// going round inside it (nothing under it is reached), and gives the focus back to its opener
// when it closes (by Escape or by its close button). The steps use the part of Playwright's page
// that tests/webkit/page.mjs also gives.
import assert from "node:assert/strict";
import { finishOnboarding, focusWalk, hasText, loaded, settled as pageSettled } from "./harness.mjs";

// Exact names: a dialog's loading stage ("Reading flavors…") must not pass for the dialog.
const dialog = (name) => (page) => page.getByRole("dialog", { name, exact: true });
const nav = async (page, entry, view) => {
  await page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: entry }).first().click();
  await page.waitForSelector(`main[data-view="${view}"]`);
};
const library = async (page) => {
  await page.keyboard.press("Escape");
  await page.waitForSelector('main[data-view="instances"]');
};

/**
 * Waits until nothing in `layer` has changed for a moment (a list that fills in as its answers
 * come), so that both walks meet the same stops; at most a few seconds.
 */
function settled(layer) {
  return layer.evaluate(
    (element) =>
      new Promise((done) => {
        const observer = new MutationObserver(() => {
          clearTimeout(quiet);
          quiet = setTimeout(finish, 300);
        });
        const finish = () => {
          observer.disconnect();
          clearTimeout(limit);
          done();
        };
        let quiet = setTimeout(finish, 300);
        const limit = setTimeout(finish, 5000);
        observer.observe(element, { childList: true, subtree: true, attributes: true, characterData: true });
      }),
  );
}

/** Opens the focused button's menu by keyboard and chooses `entry` in it. */
async function fromMenu(page, entry) {
  await page.keyboard.press("Enter");
  await page.getByRole("menuitem", { name: entry }).click();
}

export const isFocused = (locator) => locator.evaluate((element) => element === document.activeElement);

/**
 * The dialogs, each with how to reach its opener (`opener` prepares the page and answers the
 * opener's locator), how it opens from there (`open`, default Enter on the opener), the dialog,
 * where its focus starts when that is worth naming (`start`: its first field, else its first
 * control, unless it names its own), how it closes (`close`: "Escape" or the close button's
 * locator) and where the focus comes back to (`back`, default the opener).
 */
export const dialogs = [
  // The root's dialogs.
  {
    name: "about",
    scenario: "normal",
    // The brand's button, named by the brand it shows; its title says it opens About.
    opener: (page) => page.getByTitle("About Vexorane Launcher"),
    dialog: dialog("VEXORA"),
    close: "Escape",
  },
  {
    // About closes as the changelog opens: the focus goes back to what opened About.
    name: "changelog",
    scenario: "normal",
    opener: async (page) => {
      await page.getByTitle("About Vexorane Launcher").click();
      return page.getByRole("dialog", { name: "VEXORA" }).getByRole("button", { name: "Changelog" });
    },
    dialog: dialog(/What's new/),
    // No field: the first control, the corner's close button.
    start: (found) => found.getByRole("button", { name: "Close" }).first(),
    close: (found) => found.getByRole("button", { name: "Close" }).last(),
    // Found by its class: the pointer that opened About may rest on it, and the page's tooltip
    // keeps a hovered element's title off until the pointer leaves.
    back: (page) => page.locator(".sidebar-brand"),
  },
  {
    name: "live log viewer",
    scenario: "running",
    opener: (page) => page.locator(".sidebar-running").getByRole("button", { name: "Logs" }),
    dialog: dialog(/Live logs/),
    close: "Escape",
  },
  {
    name: "add instance",
    scenario: "normal",
    opener: async (page) => {
      await library(page);
      return page.getByRole("button", { name: "New instance" }).first();
    },
    dialog: dialog("New instance"),
    close: "Escape",
  },
  {
    name: "accounts",
    scenario: "normal",
    opener: (page) => page.locator(".account-button"),
    dialog: dialog("Accounts"),
    close: "Escape",
  },
  {
    name: "Microsoft sign-in over the accounts dialog",
    scenario: "normal",
    opener: async (page) => {
      await page.locator(".account-button").click();
      return page.getByRole("dialog", { name: "Accounts" }).getByRole("button", { name: "Sign in with Microsoft" });
    },
    dialog: dialog("Sign in with Microsoft"),
    close: (found) => found.getByRole("button", { name: "Close" }),
  },
  {
    name: "account override question",
    scenario: "override",
    opener: async (page) => {
      await page.locator(".account-button").click();
      return page.getByRole("dialog", { name: "Accounts" }).locator(".accounts-row").filter({ hasText: "Steve" }).locator(".accounts-row-choose");
    },
    dialog: dialog("Change account?"),
    close: (found) => found.getByRole("button", { name: "Cancel" }),
  },
  {
    name: "command palette",
    scenario: "normal",
    opener: (page) => page.getByTitle("Open the command palette"),
    dialog: dialog("Command palette"),
    start: (found) => found.getByRole("combobox"),
    close: "Escape",
  },
  {
    name: "all-instances overlay",
    scenario: "advanced",
    opener: (page) => page.locator(".sidebar-instances-title"),
    dialog: dialog("Instances"),
    close: "Escape",
  },
  {
    name: "flavor choice before a first play",
    scenario: "packs",
    opener: (page) => page.locator("main[data-view=play] .play-button"),
    dialog: dialog("Flavors"),
    close: "Escape",
  },
  {
    name: "share",
    scenario: "share",
    opener: (page) => page.locator("main[data-view=play] .share-card").getByRole("button", { name: "Share with friends" }),
    dialog: dialog("Share modpack"),
    close: "Escape",
  },
  {
    // Opened from the card's menu, which is gone by then: the focus goes back to the menu's button.
    name: "pack export",
    scenario: "packs",
    opener: async (page) => {
      await library(page);
      return page.locator('.lx-card[data-instance-id="wiz"]').getByRole("button", { name: "Actions for Wizard Pack" });
    },
    open: (page) => fromMenu(page, "Export…"),
    dialog: dialog("Export modpack"),
    close: "Escape",
  },
  {
    name: "instance deletion question",
    scenario: "normal",
    opener: async (page) => {
      await library(page);
      return page.locator('.lx-card[data-instance-id="own"]').getByRole("button", { name: "Actions for Own" });
    },
    open: (page) => fromMenu(page, "Delete"),
    dialog: dialog("Delete instance?"),
    close: (found) => found.getByRole("button", { name: "Cancel" }),
  },
  {
    name: "log upload result over the log viewer",
    scenario: "running",
    opener: async (page) => {
      await page.locator(".sidebar-running").getByRole("button", { name: "Logs" }).click();
      await page.evaluate(() => window.__shell.hold("upload_log"));
      return page.getByRole("dialog", { name: /Live logs/ }).getByRole("button", { name: /^Upload to/ });
    },
    open: async (page) => {
      await page.keyboard.press("Enter");
      await page.waitForFunction(() => window.__shell.held("upload_log").length === 1);
      await page.evaluate(() => window.__shell.release("upload_log", { ok: true, value: { id: "a1", url: "https://logs.example/a1" } }));
    },
    dialog: dialog("Log uploaded"),
    close: "Escape",
  },
  {
    // A pack on its way: closing asks first, over the dialog's own content.
    name: "pack download question",
    scenario: "packs",
    opener: async (page) => {
      await library(page);
      await page.getByRole("button", { name: "New instance" }).first().click();
      const found = page.getByRole("dialog", { name: "New instance" });
      await found.getByRole("button", { name: "CurseForge", exact: true }).click();
      await found.locator(".hit-row", { hasText: "Cobblemon Academy" }).click();
      await found.getByRole("button", { name: "Install latest" }).click();
      await hasText(found, "Cobblemon Academy · 3 optional mods");
      return found.getByRole("button", { name: "Close" }).first();
    },
    dialog: (page) => page.getByRole("alertdialog", { name: "Cancel download?" }),
    close: (found) => found.getByRole("button", { name: "Keep going" }),
  },
  {
    name: "export discard question",
    scenario: "packs",
    opener: async (page) => {
      await library(page);
      await page.locator('.lx-card[data-instance-id="wiz"]').getByRole("button", { name: "Actions for Wizard Pack" }).click();
      await page.getByRole("menuitem", { name: "Export…" }).click();
      const found = page.getByRole("dialog", { name: "Export modpack" });
      await found.getByRole("switch", { name: "Enable unsup flavors" }).click();
      return found.getByRole("button", { name: "Close" }).first();
    },
    dialog: dialog("Cancel export?"),
    close: (found) => found.getByRole("button", { name: "Keep editing" }),
  },
  {
    name: "export config name prompt",
    scenario: "packs",
    opener: async (page) => {
      await library(page);
      await page.locator('.lx-card[data-instance-id="wiz"]').getByRole("button", { name: "Actions for Wizard Pack" }).click();
      await page.getByRole("menuitem", { name: "Export…" }).click();
      return page.getByRole("dialog", { name: "Export modpack" }).getByRole("button", { name: "Save as config" });
    },
    dialog: dialog("Save export config"),
    close: "Escape",
  },
  {
    name: "description editor over the export",
    scenario: "packs",
    opener: async (page) => {
      await library(page);
      await page.locator('.lx-card[data-instance-id="wiz"]').getByRole("button", { name: "Actions for Wizard Pack" }).click();
      await page.getByRole("menuitem", { name: "Export…" }).click();
      const found = page.getByRole("dialog", { name: "Export modpack" });
      await found.getByRole("switch", { name: "Enable unsup flavors" }).click();
      await found.getByRole("button", { name: "Next", exact: true }).click();
      await found.getByRole("button", { name: "Next", exact: true }).click();
      await found.getByRole("button", { name: "Add flavor group" }).click();
      return found.locator(".flavor-group").getByRole("button", { name: "Expand editor" }).first();
    },
    dialog: dialog("Edit description"),
    close: "Escape",
  },
  {
    name: "repository link over the share dialog",
    scenario: "share",
    opener: async (page) => {
      await page.evaluate(() => (window.__shell.state.forge.tokens.github = true));
      await page.locator("main[data-view=play] .share-card").getByRole("button", { name: "Share with friends" }).click();
      const found = page.getByRole("dialog", { name: "Share modpack" });
      await found.getByRole("button", { name: /Advanced/ }).click();
      return found.getByRole("button", { name: "Link to existing repo" });
    },
    dialog: dialog("Link to an existing shared repo"),
    close: "Escape",
  },
  // The views' dialogs.
  {
    name: "quick settings",
    scenario: "normal",
    opener: (page) => page.locator("main[data-view=play]").getByRole("button", { name: "Customize" }),
    dialog: dialog("Quick settings"),
    close: "Escape",
  },
  {
    name: "add content",
    scenario: "content",
    opener: async (page) => {
      await nav(page, "Content", "mods");
      return page.getByRole("button", { name: "Add content", exact: true });
    },
    dialog: dialog("Add content"),
    close: "Escape",
  },
  {
    name: "content list export",
    scenario: "content",
    opener: async (page) => {
      await nav(page, "Content", "mods");
      return page.getByRole("button", { name: "Export", exact: true });
    },
    dialog: dialog("Export content list"),
    close: "Escape",
  },
  {
    name: "modpack unlock",
    scenario: "packs",
    opener: async (page) => {
      await nav(page, "Content", "mods");
      return page.getByRole("button", { name: "Locked", exact: true });
    },
    dialog: dialog("Unlock the modpack?"),
    close: "Escape",
  },
  {
    name: "world detail",
    scenario: "worlds",
    opener: async (page) => {
      await nav(page, "Worlds", "worlds");
      return page.locator(".world-card-name", { hasText: "New World" });
    },
    dialog: dialog("New World"),
    close: "Escape",
  },
  {
    name: "world deletion question",
    scenario: "worlds",
    opener: async (page) => {
      await nav(page, "Worlds", "worlds");
      return page.locator(".world-card").filter({ hasText: "New World" }).getByRole("button", { name: "More" });
    },
    open: (page) => fromMenu(page, "Delete world"),
    dialog: dialog("Delete world?"),
    close: (found) => found.getByRole("button", { name: "Cancel" }),
  },
  {
    name: "world backups",
    scenario: "worlds",
    opener: async (page) => {
      await nav(page, "Worlds", "worlds");
      return page.getByRole("button", { name: "Backups", exact: true });
    },
    dialog: dialog("World backups"),
    close: "Escape",
  },
  {
    name: "datapacks",
    scenario: "worlds",
    opener: async (page) => {
      await nav(page, "Worlds", "worlds");
      return page.locator(".world-card").filter({ hasText: "New World" }).getByRole("button", { name: /^Datapacks/ });
    },
    dialog: dialog("Datapacks"),
    close: "Escape",
  },
  {
    name: "server editor",
    scenario: "servers",
    opener: async (page) => {
      await nav(page, "Servers", "servers");
      return page.getByRole("button", { name: "Add server", exact: true });
    },
    dialog: dialog("Add server"),
    // The first field, past the corner's close button.
    start: (found) => found.getByRole("textbox").first(),
    close: "Escape",
  },
  {
    name: "server detail",
    scenario: "servers",
    opener: async (page) => {
      await nav(page, "Servers", "servers");
      return page.locator(".server-item").filter({ hasText: "Hypixel-like" }).getByRole("button", { name: "Hypixel-like", exact: true });
    },
    dialog: dialog("Hypixel-like"),
    close: "Escape",
  },
  {
    name: "screenshot viewer",
    scenario: "screenshots",
    opener: async (page) => {
      await nav(page, "Screenshots", "screenshots");
      return page.getByRole("button", { name: "2025-01-03_18.20.11.png", exact: true });
    },
    dialog: dialog("2025-01-03_18.20.11.png"),
    close: "Escape",
  },
  {
    name: "schematic browser",
    scenario: "schematics",
    opener: async (page) => {
      await nav(page, "Schematics", "schematics");
      return page.getByRole("button", { name: "Add Schematics" });
    },
    dialog: (page) => page.getByRole("dialog").filter({ has: page.locator(".schematic-browser") }),
    close: "Escape",
  },
  {
    name: "schematic file type",
    scenario: "schematics",
    opener: async (page) => {
      await nav(page, "Schematics", "schematics");
      return page.locator(".schematic-item").filter({ hasText: "Windmill" }).locator('button[aria-label="Convert schematic"]');
    },
    dialog: dialog("Choose file type"),
    close: "Escape",
  },
  {
    name: "Global Files switch-off question",
    scenario: "global-files",
    opener: async (page) => {
      await nav(page, "Settings", "settings");
      await page.getByRole("button", { name: "Launcher", exact: true }).click();
      return page.getByRole("switch", { name: "Enable Global Files" });
    },
    open: (page) => page.keyboard.press("Space"),
    dialog: dialog("Disable Global Files?"),
    // The dialog names its own: the safe answer.
    start: (found) => found.getByRole("button", { name: "Cancel" }),
    close: "Escape",
  },
  {
    name: "link set-up",
    scenario: "global-files%2Bno-links",
    opener: async (page) => {
      // Global files are on: the check at start opens the dialog, with nothing to go back to.
      await page.getByRole("dialog", { name: "Windows needs permission for links" }).getByRole("button", { name: "Cancel" }).click();
      await nav(page, "Global Files", "global-files");
      await page.getByRole("checkbox", { name: "options.txt" }).click();
      return page.getByRole("button", { name: "Save and apply" });
    },
    dialog: dialog("Windows needs permission for links"),
    close: (found) => found.getByRole("button", { name: "Cancel" }),
  },
  {
    name: "modpack flavors",
    scenario: "packs",
    opener: async (page) => {
      await page.locator(".sidebar-chip").click();
      await page.waitForSelector('main[data-view="instance-settings"]');
      return page.getByRole("button", { name: "Change flavors" });
    },
    dialog: dialog("Change flavors"),
    close: "Escape",
  },
  {
    name: "content updates",
    scenario: "content",
    opener: async (page) => {
      await nav(page, "Content", "mods");
      return page.getByRole("button", { name: "Update all", exact: true });
    },
    dialog: dialog("Update mods"),
    close: "Escape",
  },
  {
    name: "server editor for a saved server",
    scenario: "servers",
    opener: async (page) => {
      await nav(page, "Servers", "servers");
      return page.locator(".server-item").filter({ hasText: "Old base" }).locator('button[aria-label="Edit"]');
    },
    dialog: dialog("Edit server"),
    close: "Escape",
  },
  {
    name: "schematic download watcher over the browser",
    scenario: "schematics",
    opener: async (page) => {
      await nav(page, "Schematics", "schematics");
      await page.getByRole("button", { name: "Add Schematics" }).click();
      const browser = page.getByRole("dialog").filter({ has: page.locator(".schematic-browser") });
      await browser.getByRole("button", { name: "Minecraft Schematics", exact: true }).click();
      return browser.locator(".hit-row", { hasText: "Castle on a Hill" }).first().locator('button[aria-label="Continue on website"]');
    },
    dialog: dialog("Minecraft Schematics account required"),
    close: "Escape",
  },
  {
    name: "schematic gallery over the browser",
    scenario: "schematics",
    opener: async (page) => {
      await page.evaluate(() => (window.__shell.state.schematics.details["createmod:iron-farm"].gallery = ["/vexora-logo.png", "/vexora-logo.png"]));
      await nav(page, "Schematics", "schematics");
      await page.getByRole("button", { name: "Add Schematics" }).click();
      const browser = page.getByRole("dialog").filter({ has: page.locator(".schematic-browser") });
      await browser.locator(".hit-row", { hasText: "Iron Farm" }).first().click();
      return browser.locator(".schematic-gallery-item").first();
    },
    dialog: dialog("Gallery"),
    close: "Escape",
  },
  {
    // The account wears a skin: "Add skin" starts a preset from it.
    name: "skin editor",
    scenario: "skins",
    opener: async (page) => {
      await page.locator('.sidebar-entry:has-text("Skins")').first().click();
      await page.waitForSelector(".skin-screen");
      return page.getByRole("button", { name: "Add skin" }).first();
    },
    dialog: dialog("New skin"),
    close: "Escape",
  },
  {
    name: "shared export setup question",
    scenario: "shared",
    opener: async (page) => {
      await page.locator(".sidebar-chip").click();
      await page.waitForSelector('main[data-view="instance-settings"]');
      return page.locator('button[aria-label="Delete"]').first();
    },
    dialog: dialog("This setup is shared"),
    close: "Escape",
  },
];

/** Opens `entry`'s dialog from its opener by keyboard, walks it both ways and closes it. */
export async function dialogRound(page, entry) {
  await loaded(page);
  const opener = await entry.opener(page);
  // What the opener does can depend on answers still on their way (Add skin without the
  // account's profile picks files), and a list filling in can draw its button anew.
  await pageSettled(page);
  await opener.focus();
  if (entry.open) await entry.open(page, opener);
  else await page.keyboard.press("Enter");
  const found = entry.dialog(page);
  await found.waitFor();
  assert.equal(await found.getAttribute("aria-modal"), "true");
  await page.waitForFunction((element) => element.contains(document.activeElement), await found.elementHandle());
  if (entry.start) assert.ok(await isFocused(entry.start(found)), `it starts on ${await page.evaluate(() => document.activeElement?.outerHTML.slice(0, 120))}`);

  await settled(found);
  const forwards = await focusWalk(page, found, "Tab");
  const backwards = await focusWalk(page, found, "Shift+Tab");
  assert.deepEqual(backwards, forwards.reverse(), "Shift+Tab goes the same way round backwards");

  if (entry.close === "Escape") await page.keyboard.press("Escape");
  else {
    await entry.close(found).focus();
    await page.keyboard.press("Enter");
  }
  await found.waitFor({ state: "detached" });
  const back = entry.back ? await entry.back(page) : opener;
  assert.ok(await isFocused(back), `the focus is on ${await page.evaluate(() => document.activeElement?.outerHTML.slice(0, 120))}`);
}

/** From a first start: the onboarding's walks, the import dialog over it, and its one way out. */
export async function onboardingRound(page) {
  await loaded(page);
  const wizard = page.getByRole("dialog", { name: "Welcome to VEXORANE" });
  await wizard.waitFor();
  assert.equal(await wizard.getAttribute("aria-modal"), "true");
  await page.waitForFunction((element) => element.contains(document.activeElement), await wizard.elementHandle());
  // The window's regions under it, the title bar's buttons among them, take neither focus nor key.
  assert.equal(await page.locator(".app-shell").getAttribute("inert"), "");
  const forwards = await focusWalk(page, wizard, "Tab");
  assert.deepEqual(await focusWalk(page, wizard, "Shift+Tab"), forwards.reverse());

  // Enter on "Get started" and on "Next" walks on; the focus stays on the button that moves on.
  const next = wizard.locator(".onboarding-foot .vizad-btn");
  await next.focus();
  for (const step of ["language", "theme", "layout", "import"]) {
    await page.keyboard.press("Enter");
    await wizard.locator(`.onboarding-step[data-step="${step}"]`).waitFor();
    assert.ok(await isFocused(next), `the focus left the wizard's button on the ${step} step`);
    await focusWalk(page, wizard, "Tab");
  }

  // The import dialog opens over the wizard, which is inert beneath it, and gives the focus back.
  const importButton = wizard.getByRole("button", { name: "Import from other launchers" });
  await importButton.focus();
  await page.keyboard.press("Enter");
  const importing = page.getByRole("dialog", { name: "Import" });
  await importing.waitFor();
  await page.waitForFunction((element) => element.contains(document.activeElement), await importing.elementHandle());
  assert.equal(await page.locator(".onboarding").getAttribute("inert"), "");
  await focusWalk(page, importing, "Tab");
  await page.keyboard.press("Escape");
  await importing.waitFor({ state: "detached" });
  assert.ok(await isFocused(importButton));
  assert.equal(await page.locator(".onboarding").getAttribute("inert"), null);

  // Finishing is the one way out; then the page is live again, the focus on the view (nothing
  // opened the wizard to go back to).
  await finishOnboarding(page, wizard);
  assert.equal(await page.locator(".app-shell").getAttribute("inert"), null);
  assert.equal(await page.evaluate(() => document.activeElement?.closest("main[data-view]") !== null), true);
}
