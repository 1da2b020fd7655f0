// The places the accessibility audit visits, shared by the Chromium and the WebKit audits: axe-core
// (WCAG 2.1 A and AA, and its best practice) over every view and every dialog state. Any serious
// or critical finding fails, colour contrast aside (the badges keep their colours). The steps
// reach each place through the page's own controls, found by class or by the language's
// catalogue text, so that both languages walk the same way, and use the part of Playwright's
// page that tests/webkit/page.mjs also gives.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { catalogue, emit, hasText, loaded, settled } from "./harness.mjs";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const tags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "best-practice"];
/** Findings that fail the test; contrast is the themes' own colours and stays as they are. */
const failing = (finding) => (finding.impact === "serious" || finding.impact === "critical") && finding.id !== "color-contrast";

const catalogues = Object.fromEntries(
  ["en", "pt"].map((locale) => [
    locale,
    catalogue(locale),
  ]),
);

/** The catalogue text of `key` in `locale`, with its placeholders filled; a missing key fails. */
export function translator(locale) {
  return (key, values = {}) => {
    const text = catalogues[locale].get(key) ?? catalogues.en.get(key);
    assert.ok(text !== undefined, `no text for ${key}`);
    return text.replace(/\{(\w+)\}/g, (whole, name) => (name in values ? String(values[name]) : whole));
  };
}

/** axe's violations of the page as it stands: rule, impact and the elements found. */
async function audit(page) {
  await settled(page);
  if (!(await page.evaluate(() => typeof window.axe === "object"))) await page.evaluate(axeSource);
  return page.evaluate(async (values) => {
    const result = await window.axe.run(document, { runOnly: { type: "tag", values }, resultTypes: ["violations"] });
    return result.violations.map((violation) => ({
      id: violation.id,
      impact: violation.impact,
      targets: violation.nodes.map((node) => node.target.join(" ")),
    }));
  }, tags);
}

const sidebar = (page, t, key) => page.locator(".sidebar-nav .sidebar-entry").filter({ hasText: t(key) }).first();
export const view = async (page, t, key, id) => {
  await sidebar(page, t, key).click();
  await page.waitForSelector(`main[data-view="${id}"]`);
};
const dialog = (page) => page.locator('[role="dialog"]').last();
const escape = async (page) => {
  const open = await page.locator('[role="dialog"]').count();
  await page.keyboard.press("Escape");
  await page.waitForFunction((before) => document.querySelectorAll('[role="dialog"]').length < before, open);
};
/** Escape until no dialog is left (Escape with none open would leave the play view). */
export const closeAll = async (page) => {
  while ((await page.locator('[role="dialog"]').count()) > 0) await escape(page);
};
const library = async (page) => {
  await page.keyboard.press("Escape");
  await page.waitForSelector('main[data-view="instances"]');
};
/** Right-clicks the instance's card until its menu shows (the library's tip may still move the cards). */
async function cardMenu(page, id) {
  const menu = page.locator(".lx-card-menu");
  for (let tries = 0; tries < 10 && !(await menu.isVisible()); tries += 1) {
    await page.locator(`.lx-card[data-instance-id="${id}"]`).first().click({ button: "right" });
    await menu.waitFor({ timeout: 1000 }).catch(() => undefined);
  }
  await menu.waitFor();
  return menu;
}

// Each tour opens the page with its scenario and walks its stops in order; a stop leaves the page
// in the place it names, and axe looks at the page there.
export const tours = [
  {
    scenario: "content+worlds+servers+screenshots+schematics+global-files+skins",
    stops: [
      ["view: play", async ({ page }) => page.locator(".play-name").waitFor()],
      ["view: instances", async ({ page }) => {
        await library(page);
        await page.locator(".lx-card").first().waitFor();
      }],
      ["view: instance settings", async ({ page }) => {
        const card = page.locator('.lx-card[data-instance-id="own"]').first();
        await card.hover();
        await card.locator(".lx-card-settings").click();
        await page.waitForSelector('main[data-view="instance-settings"]');
        await page.locator(".section-card").first().waitFor();
      }],
      ["dialog: quick settings", async ({ page, t }) => {
        await page.getByRole("button", { name: t("instanceSettings.quick.choose") }).click();
        await dialog(page).waitFor();
      }],
      ["view: content", async ({ page, t }) => {
        await escape(page);
        await view(page, t, "sidebar.content", "mods");
        await page.locator(".content-item").first().waitFor();
      }],
      ["view: worlds", async ({ page, t }) => {
        await view(page, t, "sidebar.worlds", "worlds");
        await page.locator(".world-card").first().waitFor();
      }],
      ["view: servers", async ({ page, t }) => {
        await view(page, t, "sidebar.servers", "servers");
        await page.locator(".server-item").first().waitFor();
      }],
      ["view: schematics", async ({ page, t }) => {
        await view(page, t, "sidebar.schematics", "schematics");
        await page.locator(".schematic-item").first().waitFor();
      }],
      ["view: skins", async ({ page, t }) => {
        // A preset of the player's own, whose card holds buttons of its own.
        await page.evaluate(() => window.__shell.state.skinLibraries.ms.skins.push({ id: "knight", name: "Knight", file: "/skins/alex.png", model: "classic", cape_id: null }));
        await view(page, t, "sidebar.skins", "skin");
        await page.locator('[data-testid="skin-preset"]').waitFor();
        await page.locator('[data-testid="skin-default"] .skin-preview img').first().waitFor();
      }],
      ["dialog: skin preset", async ({ page }) => {
        await page.locator('button[data-testid="skin-default"]').first().click();
        await dialog(page).waitFor();
      }],
      ["view: screenshots", async ({ page, t }) => {
        await escape(page);
        await view(page, t, "sidebar.screenshots", "screenshots");
        await page.locator(".shot-tile").first().waitFor();
      }],
      ["view: global files", async ({ page, t }) => {
        await view(page, t, "sidebar.globalFiles", "global-files");
        await page.locator(".tree-row").first().waitFor();
      }],
      ["view: settings", async ({ page, t }) => {
        await view(page, t, "sidebar.settings", "settings");
        await page.locator(".section-card").first().waitFor();
      }],
      ["view: settings, launcher tab", async ({ page, t }) => {
        await page.getByRole("button", { name: t("settings.tab.launcher"), exact: true }).click();
      }],
      ["dialog: switch global files off", async ({ page, t }) => {
        await page.getByRole("switch", { name: t("settings.globalFiles.toggle") }).click();
        await dialog(page).waitFor();
      }],
      ["view: settings, Java tab", async ({ page, t }) => {
        await escape(page);
        await page.getByRole("button", { name: t("settings.tab.java"), exact: true }).click();
      }],
    ],
  },
  {
    scenario: "advanced+running",
    stops: [
      ["view: play, advanced layout", async ({ page }) => page.locator(".instance-tab-bar").waitFor()],
      ["dialog: all instances", async ({ page }) => {
        await page.locator(".sidebar-instances-title").click();
        await dialog(page).locator(".lx-card").first().waitFor();
      }],
      ["dialog: live log", async ({ page }) => {
        await escape(page);
        await page.locator(".sidebar-running .btn-secondary").click();
        await page.locator(".log-line").first().waitFor();
      }],
    ],
  },
  {
    scenario: "normal",
    stops: [
      ["dialog: command palette", async ({ page }) => {
        await page.keyboard.press("Control+k");
        await page.locator(".palette-panel").waitFor();
      }],
      ["dialog: command palette, search", async ({ page }) => {
        await page.keyboard.type("open");
        await page.locator('.palette-body [aria-selected="true"]').waitFor();
      }],
      ["dialog: command palette, command line", async ({ page }) => {
        await page.locator(".palette-input").fill("/instance launch ");
        await page.locator(".palette-signature").waitFor();
      }],
      ["dialog: accounts", async ({ page }) => {
        await escape(page);
        await page.locator(".account-button").click();
        await page.locator(".accounts-body").waitFor();
      }],
      ["dialog: Microsoft sign-in", async ({ page, t }) => {
        await page.getByRole("button", { name: t("account.signInMicrosoft") }).click();
        await emit(page, "auth://microsoft", { phase: "code", user_code: "ABCD-1234", verification_uri: "https://www.microsoft.com/link", message: "" });
        await page.locator(".ms-login-code-text").waitFor();
      }],
      ["dialog: about", async ({ page, t }) => {
        await emit(page, "auth://microsoft", { phase: "error", message: "closed" });
        await dialog(page).getByRole("button", { name: t("common.close") }).last().click();
        await page.waitForFunction(() => document.querySelectorAll('[role="dialog"]').length === 1);
        await escape(page);
        await page.locator(".sidebar-brand").click();
        await dialog(page).locator(".info-chip").waitFor();
      }],
      ["dialog: changelog", async ({ page, t }) => {
        await dialog(page).getByRole("button", { name: t("settings.updates.changelog") }).click();
        await page.locator(".markdown h2").waitFor();
      }],
      ["dialog: last log", async ({ page }) => {
        await closeAll(page);
        await page.locator(".sidebar-link").click();
        await dialog(page).waitFor();
      }],
      ["dialog: new instance, custom", async ({ page }) => {
        await escape(page);
        await library(page);
        await page.locator('main[data-view="instances"] .vizad-btn').first().click();
        await dialog(page).waitFor();
      }],
      ["dialog: new instance, Modrinth", async ({ page, t }) => {
        await dialog(page).getByRole("button", { name: t("addInstance.tab.modrinth"), exact: true }).click();
      }],
      ["dialog: new instance, packwiz", async ({ page, t }) => {
        await dialog(page).getByRole("button", { name: t("addInstance.tab.packwiz"), exact: true }).click();
      }],
      ["dialog: new instance, import", async ({ page, t }) => {
        await dialog(page).getByRole("button", { name: t("addInstance.tab.import"), exact: true }).click();
      }],
      ["menu: instance card", async ({ page }) => {
        await escape(page);
        await cardMenu(page, "own");
      }],
      ["dialog: delete instance", async ({ page }) => {
        await page.locator(".lx-card-menu .lx-card-menu-entry").last().click();
        await dialog(page).locator(".btn-danger").waitFor();
      }],
    ],
  },
  {
    scenario: "override",
    stops: [
      ["dialog: account override", async ({ page }) => {
        await page.locator(".account-button").click();
        await page.locator(".accounts-row").filter({ hasText: "Steve" }).locator(".accounts-row-choose").click();
        await page.locator('[role="dialog"]').nth(1).waitFor();
      }],
    ],
  },
  {
    scenario: "first-start",
    stops: [
      ["dialog: onboarding, welcome", async ({ page }) => page.locator(".onboarding").waitFor()],
      // The step dots' labels are the same English in every language.
      ["dialog: onboarding, theme", async ({ page }) => {
        await page.locator(".onboarding .vizad-btn").click();
        await page.getByRole("button", { name: "Go to step 3" }).click();
      }],
      ["dialog: onboarding, sign-in", async ({ page }) => {
        await page.getByRole("button", { name: "Go to step 9" }).click();
      }],
    ],
  },
  {
    scenario: "packs",
    stops: [
      ["dialog: flavors", async ({ page }) => {
        await page.locator("main[data-view=play] .play-button").click();
        await dialog(page).locator(".flavor-desc").first().waitFor();
      }],
      ["dialog: unlock the pack", async ({ page, t }) => {
        await escape(page);
        await view(page, t, "sidebar.content", "mods");
        await page.locator(".content-item").first().waitFor();
        await page.locator(".content-head-actions .btn-secondary").first().click();
        await dialog(page).waitFor();
      }],
      ["dialog: new instance, CurseForge", async ({ page, t }) => {
        await escape(page);
        await view(page, t, "sidebar.instances", "instances");
        await page.locator('main[data-view="instances"] .vizad-btn').first().click();
        await dialog(page).getByRole("button", { name: t("addInstance.tab.curseforge"), exact: true }).click();
        await dialog(page).locator(".hit-row").first().waitFor();
      }],
      ["dialog: new instance, pack page", async ({ page }) => {
        await dialog(page).locator(".hit-row", { hasText: "Cobblemon Academy" }).click();
        await dialog(page).locator(".version-list li, .markdown").first().waitFor();
      }],
      ["dialog: new instance, optional mods", async ({ page, t }) => {
        await dialog(page).getByRole("button", { name: t("modpackBrowser.installLatest") }).click();
        await dialog(page).getByRole("checkbox").first().waitFor();
      }],
      ["dialog: new instance, manual downloads", async ({ page, t }) => {
        await dialog(page).getByRole("checkbox", { name: /JourneyMap/ }).click();
        await dialog(page).getByRole("button", { name: t("optionalMods.installWithExtras.other", { count: 2 }) }).click();
        await dialog(page).locator(".preflight-folder").first().waitFor();
      }],
      ["dialog: pack export, format", async ({ page }) => {
        await page.reload();
        await loaded(page);
        await library(page);
        const menu = await cardMenu(page, "wiz");
        await menu.locator(".lx-card-menu-entry", { has: page.locator("svg.lucide-package") }).click();
        await dialog(page).getByRole("switch").first().waitFor();
      }],
      ["dialog: pack export, details", async ({ page, t }) => {
        await dialog(page).getByRole("switch", { name: t("instanceSettings.export.modal.unsupTitle") }).click();
        await dialog(page).getByRole("button", { name: t("instanceSettings.export.modal.next"), exact: true }).click();
        await dialog(page).getByRole("switch", { name: t("instanceSettings.export.modal.signTitle") }).click();
        await hasText(dialog(page), "public_key=");
      }],
      ["dialog: pack export, contents", async ({ page, t }) => {
        await dialog(page).getByRole("button", { name: t("instanceSettings.export.modal.next"), exact: true }).click();
        await dialog(page).getByRole("button", { name: t("instanceSettings.export.modal.addGroup") }).click();
        await dialog(page).locator(".flavor-group").first().waitFor();
      }],
    ],
  },
  {
    scenario: "share",
    stops: [
      ["dialog: share, connect", async ({ page }) => {
        await library(page);
        const menu = await cardMenu(page, "own");
        await menu.locator(".lx-card-menu-entry", { has: page.locator("svg.lucide-share-2") }).click();
        await dialog(page).getByRole("textbox").first().waitFor();
      }],
    ],
  },
  {
    scenario: "shared",
    stops: [
      ["dialog: share, live", async ({ page }) => {
        await library(page);
        const menu = await cardMenu(page, "own");
        await menu.locator(".lx-card-menu-entry", { has: page.locator("svg.lucide-share-2") }).click();
        await dialog(page).locator(".share-editor").waitFor();
      }],
      ["dialog: share, details", async ({ page, t }) => {
        await dialog(page).getByRole("button", { name: t("share.tabDetails"), exact: true }).click();
        await dialog(page).locator(".share-tile").first().waitFor();
      }],
      ["dialog: share, changes", async ({ page, t }) => {
        await dialog(page).getByRole("button", { name: t("share.tabChanges"), exact: true }).click();
        await dialog(page).locator(".share-diff-entry").first().waitFor();
      }],
    ],
  },
  {
    scenario: "content",
    stops: [
      ["menu: content version", async ({ page, t }) => {
        await view(page, t, "sidebar.content", "mods");
        const sodium = page.locator(".content-item").filter({ has: page.locator(".content-row-title", { hasText: /^Sodium$/ }) });
        await sodium.getByRole("button", { name: t("mods.changeVersion"), exact: true }).click();
        await page.locator(".version-list li").first().waitFor();
      }],
      ["dialog: add content", async ({ page, t }) => {
        await page.keyboard.press("Escape");
        await page.getByRole("button", { name: t("mods.addContent"), exact: true }).click();
        await dialog(page).locator(".hit-row").first().waitFor();
      }],
      ["dialog: add content, project", async ({ page }) => {
        await dialog(page).locator(".hit-row", { hasText: "Iris Shaders" }).click();
        await dialog(page).locator(".markdown").first().waitFor();
      }],
      ["dialog: add content, versions", async ({ page, t }) => {
        await dialog(page).getByRole("button", { name: t("addContent.versions"), exact: true }).click();
        await dialog(page).locator(".version-list li").first().waitFor();
      }],
      ["dialog: export content list", async ({ page, t }) => {
        await page.keyboard.press("Escape");
        await escape(page);
        await page.getByRole("button", { name: t("exportContent.export"), exact: true }).click();
        await dialog(page).getByRole("radio").first().waitFor();
      }],
    ],
  },
  {
    scenario: "worlds",
    stops: [
      ["dialog: world", async ({ page, t }) => {
        await view(page, t, "sidebar.worlds", "worlds");
        await page.locator(".world-card .world-card-name").first().click();
        await dialog(page).waitFor();
      }],
      ["menu: world", async ({ page }) => {
        await escape(page);
        await page.locator(".world-card .world-more").first().click();
        await page.getByRole("menu").waitFor();
      }],
      ["dialog: delete world", async ({ page }) => {
        await page.getByRole("menuitem").last().click();
        await dialog(page).waitFor();
      }],
      ["dialog: world backups", async ({ page, t }) => {
        await escape(page);
        await page.getByRole("button", { name: t("worlds.backups"), exact: true }).click();
        await dialog(page).waitFor();
      }],
      ["dialog: datapacks", async ({ page, t }) => {
        await escape(page);
        await page.locator(".world-card").filter({ hasText: "New World" }).getByRole("button", { name: t("worlds.datapacks") }).click();
        await dialog(page).locator(".datapack-list").waitFor();
      }],
      ["dialog: datapacks, browse", async ({ page, t }) => {
        await dialog(page).getByRole("button", { name: t("datapacks.browse"), exact: true }).click();
        await dialog(page).locator(".hit-row").first().waitFor();
      }],
      ["dialog: datapacks, project", async ({ page }) => {
        await dialog(page).locator(".hit-row", { hasText: "Terralith" }).click();
        await dialog(page).locator(".version-list li").first().waitFor();
      }],
    ],
  },
  {
    scenario: "servers",
    stops: [
      ["dialog: server", async ({ page, t }) => {
        await view(page, t, "sidebar.servers", "servers");
        await page.locator(".server-item").filter({ hasText: "Hypixel-like" }).locator(".server-row").click();
        await dialog(page).waitFor();
      }],
      ["dialog: edit server", async ({ page, t }) => {
        await dialog(page).getByRole("button", { name: t("common.edit") }).click();
        await dialog(page).getByRole("textbox").first().waitFor();
      }],
      ["dialog: add server", async ({ page, t }) => {
        await escape(page);
        await page.getByRole("button", { name: t("servers.addServer"), exact: true }).click();
        await dialog(page).getByRole("textbox").first().waitFor();
      }],
    ],
  },
  {
    scenario: "screenshots",
    stops: [
      ["dialog: screenshot", async ({ page, t }) => {
        await view(page, t, "sidebar.screenshots", "screenshots");
        await page.locator(".shot-tile-open").first().click();
        await dialog(page).locator(".shot-viewer-facts").waitFor();
      }],
    ],
  },
  {
    scenario: "schematics",
    stops: [
      ["dialog: schematic file type", async ({ page, t }) => {
        await view(page, t, "sidebar.schematics", "schematics");
        await page.locator(".schematic-item").filter({ hasText: "Windmill" }).getByRole("button", { name: t("schematics.convertTooltip"), exact: true }).click();
        await dialog(page).locator(".file-type-option").first().waitFor();
      }],
      ["dialog: schematic browser", async ({ page, t }) => {
        await escape(page);
        await page.getByRole("button", { name: t("schematics.addSchematics") }).click();
        await dialog(page).locator(".hit-row").first().waitFor();
      }],
      ["dialog: schematic browser, schematic", async ({ page }) => {
        await dialog(page).locator(".hit-row", { hasText: "Iron Farm" }).first().click();
        await hasText(dialog(page), "Block of Iron");
      }],
      ["dialog: schematic download", async ({ page }) => {
        await page.keyboard.press("Escape");
        await dialog(page).getByRole("button", { name: "Minecraft Schematics", exact: true }).click();
        await dialog(page).locator(".hit-row", { hasText: "Castle on a Hill" }).first().locator(".hit-quick").click();
        await page.locator('[role="dialog"]').nth(1).waitFor();
      }],
    ],
  },
  {
    scenario: "global-files+no-links",
    stops: [["dialog: links need permission", async ({ page }) => dialog(page).waitFor()]],
  },
];

/** The double's scenario of `tour` in `locale` ("pt" adds Portuguese settings). */
export const tourScenario = (tour, locale) => [...tour.scenario.split("+"), ...(locale === "pt" ? ["portuguese"] : [])].join("%2B");

/**
 * Walks `tour`'s stops on the loaded page and audits each place; adds every finding to `counts`
 * (rule and impact to places and nodes) and answers the failing ones, described.
 */
export async function auditTour(page, tour, locale, counts) {
  const translate = translator(locale);
  const found = [];
  for (const [place, reach] of tour.stops) {
    await reach({ page, t: translate }).catch((error) => {
      throw new Error(`on the way to ${place}: ${error.message}`);
    });
    for (const finding of await audit(page)) {
      const key = `${finding.id}\t${finding.impact}`;
      const entry = counts.get(key) ?? { places: 0, nodes: 0 };
      entry.places += 1;
      entry.nodes += finding.targets.length;
      counts.set(key, entry);
      if (failing(finding)) found.push(`${locale} ${place}: ${finding.id} (${finding.impact})\n    ${finding.targets.join("\n    ")}`);
    }
  }
  return found;
}

/** The findings per rule as printed lines under `title`. */
export function countsReport(title, counts) {
  const rows = [...counts].sort(([a], [b]) => a.localeCompare(b)).map(([key, { places, nodes }]) => `${key}\t${places}\t${nodes}`);
  return [title, "rule\timpact\tplaces\tnodes", ...rows].join("\n");
}
