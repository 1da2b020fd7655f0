// The command palette by keyboard, and command lines from later starts (`cli://command`)
// changing the running page's look and language.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { browserSuite, emit, hasText, loaded, nextRequest, requests, testTimeout } from "./harness.mjs";

const { open } = browserSuite();

const dictionary = (locale) =>
  JSON.parse(readFileSync(new URL(`../../src/i18n/locales/${locale}.json`, import.meta.url), "utf8"));

const palette = (page) => page.locator(".palette-panel");
const input = (page) => page.locator(".palette-input");
const rows = (page) => page.locator('.palette-body [role="option"]');
const selected = (page) => page.locator('.palette-body [aria-selected="true"] .palette-row-label');
const exactly = (text) => new RegExp(`^${text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}$`);

async function openPalette(page) {
  await page.keyboard.press("Control+k");
  await palette(page).waitFor();
  // Focused on open: typing goes straight into the input.
  await page.waitForFunction(() => document.activeElement?.classList.contains("palette-input"));
}

test("search, arrows and Enter run a command; Ctrl+K and Escape open and close", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  await openPalette(page);
  await page.keyboard.press("Control+k");
  await palette(page).waitFor({ state: "detached" });
  // Escape on the play view closes the palette and leaves the view where it is.
  await openPalette(page);
  await page.keyboard.press("Escape");
  await palette(page).waitFor({ state: "detached" });
  assert.equal(await page.getAttribute("main", "data-view"), "play");
  await openPalette(page);

  // "launch" lists the three launch commands first, in registry order.
  await page.keyboard.type("launch");
  await hasText(rows(page).first(), "Launch an instance");
  const labels = await page.locator(".palette-body .palette-row-label").allTextContents();
  assert.deepEqual(labels.slice(0, 3), [
    "Launch an instance (optionally into a world/server)",
    "Launch directly into a world",
    "Launch & join a server",
  ]);

  // A new text starts at the first row; the arrows wrap at both ends.
  await input(page).fill("open");
  await hasText(rows(page).first(), "Open Play");
  await hasText(selected(page), exactly("Open Play"));
  const last = await rows(page).last().locator(".palette-row-label").textContent();
  await page.keyboard.press("ArrowUp");
  await hasText(selected(page), exactly(last));
  await page.keyboard.press("ArrowDown");
  await hasText(selected(page), exactly("Open Play"));
  await page.keyboard.press("ArrowDown");
  await hasText(selected(page), exactly("Open Instances"));

  await page.keyboard.press("Enter");
  await palette(page).waitFor({ state: "detached" });
  await page.waitForSelector('main[data-view="instances"]');
  assert.deepEqual(problems, []);
});

test("a slash starts a command line with instance suggestions; Tab completes and Enter runs it", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  await openPalette(page);

  // A slash typed after search text drops that text and offers the first path words.
  await page.keyboard.type("abc/");
  await page.waitForFunction(() => document.querySelector(".palette-input")?.value === "/");
  await hasText(page.locator(".palette-badge"), "Actions");
  await hasText(rows(page).first(), /\S/);
  const words = await page.locator(".palette-body .palette-row-label").allTextContents();
  for (const word of ["instance", "world", "server", "settings", "theme"]) assert.ok(words.includes(word), `${word} missing: ${words}`);

  // Enter on a line that lacks its argument accepts the selected suggestion instead of running.
  await page.keyboard.type("instance launch ");
  await hasText(page.locator(".palette-signature"), /instance launch\s*<instance>/);
  await hasText(page.locator(".palette-signature-help"), "instance (required) - instance name or id");
  await hasText(rows(page).first(), "Own");
  const suggestions = await page.locator(".palette-body .palette-row-label").allTextContents();
  assert.deepEqual(suggestions, ["Own", "Featured"]);
  assert.deepEqual(await page.locator(".palette-body .palette-row-hint").allTextContents(), ["own", "featured-pack"]);

  await page.keyboard.type("fe");
  await hasText(rows(page).first(), "Featured");
  assert.equal(await rows(page).count(), 1);
  await page.keyboard.press("Tab");
  await page.waitForFunction(() => document.querySelector(".palette-input")?.value === "/instance launch Featured ");
  await hasText(page.locator(".palette-body"), "Press Enter to run");

  await page.keyboard.press("Enter");
  await palette(page).waitFor({ state: "detached" });
  await nextRequest(page, "launch", { instanceId: "featured-pack", quickPlay: null });
  await hasText(page.locator(".toast"), "Launching Featured…");
  assert.deepEqual(problems, []);
});

test("a line pinned from the header is listed first when the palette opens again", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  await openPalette(page);
  await page.keyboard.type("/instance launch Own");
  const star = page.getByTitle("Pin this command");
  await star.click();
  // The title is off while the pointer stays on the star (no browser tooltip), back once it leaves.
  assert.equal(await page.locator(".palette-head .palette-star").getAttribute("title"), null);
  await page.mouse.move(0, 0);
  await page.getByTitle("Unpin this command").waitFor();
  // The back end's menu follows the pins.
  await nextRequest(page, "set_menu_commands", { items: [{ id: "/instance launch Own", label: "instance launch Own" }] });
  await page.keyboard.press("Escape");
  await palette(page).waitFor({ state: "detached" });

  await openPalette(page);
  await hasText(page.locator(".palette-section-title").first(), /^Pinned$/);
  const first = rows(page).first();
  await hasText(first, "instance launch Own");
  assert.equal(await first.locator(".palette-row-label").getAttribute("class"), "palette-row-label mono");
  await hasText(selected(page), exactly("instance launch Own"));
  // Enter on the pinned line runs it as it was pinned.
  await page.keyboard.press("Enter");
  await nextRequest(page, "launch", { instanceId: "own" });
  assert.deepEqual(problems, []);
});

test("the open palette blurs the window with a filter painted with the page, but over a 3-D viewer with the backdrop's", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "skins");
  await loaded(page);
  // A backdrop filter is worked out again by the compositor for every frame, each caret blink
  // among them; a filter on the root is painted once with the page.
  const blur = () =>
    page.evaluate(() => ({
      root: getComputedStyle(document.getElementById("root")).filter,
      overlay: getComputedStyle(document.querySelector(".palette-overlay")).backdropFilter,
      deviation: document.querySelector("#palette-backdrop-blur feGaussianBlur")?.getAttribute("stdDeviation") ?? null,
    }));
  await openPalette(page);
  const overPlay = await blur();
  assert.match(overPlay.root, /^url\(.*#palette-backdrop-blur.*\)$/);
  assert.equal(overPlay.overlay, "none");
  assert.equal(overPlay.deviation, "4");
  // Closing: sharp again from the start of the fade.
  await page.keyboard.press("Escape");
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById("root")).filter), "none");
  await palette(page).waitFor({ state: "detached" });

  // The engine drops a reference filter whole over a WebGL canvas: there the backdrop blurs.
  await page.locator('.sidebar-entry:has-text("Skins")').first().click();
  await page.locator(".skin-side canvas").waitFor();
  await openPalette(page);
  assert.deepEqual({ ...(await blur()), deviation: null }, { root: "none", overlay: "blur(4px)", deviation: null });
  assert.deepEqual(problems, []);
});

test("command lines from later starts switch the theme and the language at once", { timeout: testTimeout }, async (t) => {
  const { page, problems } = await open(t, "normal");
  await loaded(page);
  // Set on this very document: still there afterwards means no reload happened.
  await page.evaluate(() => (window.__sameDocument = true));
  const root = page.locator("html");

  await emit(page, "cli://command", "theme vizad-nord");
  await page.waitForFunction(() => document.documentElement.classList.contains("theme-nord"));
  assert.equal(await root.evaluate((element) => element.style.getPropertyValue("--color-vizad-500")), "#3b82f6");
  // The window comes to the front, and the whole record is saved.
  await nextRequest(page, "plugin:window|set_focus");
  const { args } = await nextRequest(page, "save_settings", { settings: { theme: "vizad-nord" } });
  assert.equal(args.settings.accent_color, "#3b82f6");
  assert.equal(args.settings.selected_instance, "own", "save_settings must carry the whole record");
  await hasText(page.locator(".toast"), "Theme set to vizad-nord.");

  // A neutral theme takes its accent away again; an accent command sets one of its own.
  await emit(page, "cli://command", "theme vizad-grey; accent 10B981");
  await page.waitForFunction(() => document.documentElement.style.getPropertyValue("--color-vizad-500").toLowerCase() === "#10b981");
  assert.equal(await root.evaluate((element) => element.className.includes("theme-nord")), false);
  assert.equal(await root.evaluate((element) => element.classList.contains("theme-grey")), true);

  // A refused value changes nothing and says why, once.
  const saves = (await requests(page, "save_settings")).length;
  await emit(page, "cli://command", "settings set max-memory 100");
  await hasText(page.locator(".toast"), "must be ≥ 512");
  assert.equal((await requests(page, "save_settings")).length, saves);

  const english = dictionary("en");
  const french = dictionary("fr");
  assert.notEqual(french.sidebar?.play, undefined, "fr.json has no sidebar.play");
  assert.notEqual(french.sidebar.play, english.sidebar.play);
  const play = page.locator(".sidebar-nav .sidebar-entry").nth(1);
  await hasText(play, english.sidebar.play);
  await emit(page, "cli://command", "settings set locale fr");
  await hasText(play, french.sidebar.play);
  await hasText(page.locator(".sidebar-palette-text"), french.sidebar.searchPlaceholder ?? english.sidebar.searchPlaceholder);
  await nextRequest(page, "save_settings", { settings: { locale: "fr" } });
  assert.equal(await page.evaluate(() => window.__sameDocument), true, "the page was reloaded");
  assert.deepEqual(problems, []);
});
