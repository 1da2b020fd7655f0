// What every browser test shares: the built front end served on 127.0.0.1 under the shell's
// content-security policy with the shell double injected before the bundle, Debian's Chromium
// driven by playwright-core, a fresh browser context (own storage) per page, and small helpers
// to reach the double.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { findChromium, startPageServer } from "./page_server.mjs";
import { shellRecordsScript } from "./shell_records.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const frontend = resolve(here, "../..");
const dist = resolve(process.env.VEXORA_DIST_DIR ?? join(frontend, "dist"));
// The double after the script that completes its records (shell_records.mjs).
const double = Buffer.concat([Buffer.from(`${shellRecordsScript()}\n`), readFileSync(join(here, "shell_double.js"))]);

/** Generous on a loaded machine: waits end as soon as their condition holds. */
export const testTimeout = 240_000;

/**
 * Registers the file's set-up and tear-down; `open` is ready inside the tests. One server and
 * one browser per test file.
 */
export function browserSuite() {
  let server;
  let origin;
  let browser;

  before(async () => {
    assert.ok(existsSync(join(dist, "index.html")), `no build in ${dist}: run "npm run build" first`);
    const executablePath = findChromium();
    assert.ok(executablePath, "chromium is not on PATH (Debian's package 'chromium'; never a downloaded browser)");
    server = await startPageServer(dist, double);
    origin = server.origin;
    const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
    browser = await chromium.launch({
      executablePath,
      headless: true,
      // The sandbox cannot start as root; everyone else keeps it.
      chromiumSandbox: !asRoot,
      args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"],
    });
  });

  after(async () => {
    await browser?.close();
    await server?.close();
  });

  /**
   * Opens the page with a scenario of the double in a context of its own, closed when the test
   * ends. `problems` collects page errors, console errors and failed local requests.
   */
  async function open(t, scenario, { viewport = { width: 1200, height: 780 }, locale } = {}) {
    // `locale` is the browser's own (the system's) language, which the page must not follow.
    const context = await browser.newContext({ viewport, ...(locale ? { locale } : {}) });
    t.after(() => context.close());
    // Limits only end a broken run; every wait ends as soon as its condition holds.
    context.setDefaultTimeout(90_000);
    // Nothing leaves the machine: outside addresses (avatar service, images in Markdown) fail.
    await context.route(
      (url) => url.origin !== origin,
      (route) => route.abort(),
    );
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    page.on("console", (message) => {
      // Failed requests are judged below, by their address (outside ones fail on purpose).
      if (message.type() === "error" && !message.text().startsWith("Failed to load resource")) {
        problems.push(`console: ${message.text()}`);
      }
    });
    page.on("response", (response) => {
      if (response.status() >= 400) problems.push(`${response.status()} for ${response.url()}`);
    });
    await page.goto(`${origin}/?scenario=${scenario}`);
    return { page, problems };
  }

  /** Share of pixels that differ from the most common colour, measured in a page of its own. */
  async function inkShare(png) {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      return await page.evaluate(async (source) => {
        const image = new Image();
        image.src = source;
        await image.decode();
        const canvas = document.createElement("canvas");
        canvas.width = image.width;
        canvas.height = image.height;
        const drawing = canvas.getContext("2d");
        drawing.drawImage(image, 0, 0);
        const { data } = drawing.getImageData(0, 0, image.width, image.height);
        const counts = new Map();
        for (let at = 0; at < data.length; at += 4) {
          const colour = (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
          counts.set(colour, (counts.get(colour) ?? 0) + 1);
        }
        const pixels = data.length / 4;
        return { share: 1 - Math.max(...counts.values()) / pixels, colours: counts.size };
      }, `data:image/png;base64,${png.toString("base64")}`);
    } finally {
      await context.close();
    }
  }

  return { open, inkShare };
}

/** Frames drawn (two by default), so that a window over a long list and its observers have followed the last change. */
export function framesDrawn(page, count = 2) {
  return page.evaluate(async (frames) => {
    for (let frame = 0; frame < frames; frame++) await new Promise((drawn) => requestAnimationFrame(drawn));
  }, count);
}

/** Scrolls the main area to `share` of its range (0 the top, 1 the bottom), then lets two frames draw. */
export async function scrollMain(page, share) {
  await page.evaluate((to) => {
    const main = document.querySelector(".main-area");
    main.scrollTop = (main.scrollHeight - main.clientHeight) * to;
  }, share);
  await framesDrawn(page);
}

/** Answers each held request of `cmd` as it comes, until none comes for five rounds or `most` were answered. */
export async function answerHeld(page, cmd, most) {
  for (let idle = 0, answered = 0; idle < 5 && answered < most; ) {
    const released = await page.evaluate((name) => {
      const held = window.__shell.held(name).length;
      for (let at = 0; at < held; at++) window.__shell.release(name);
      return held;
    }, cmd);
    idle = released === 0 ? idle + 1 : 0;
    answered += released;
    await framesDrawn(page);
  }
}

/**
 * Waits until the view's lists and answers have settled: three animation frames in a row in which
 * the page sent no request, its text stayed the same and no animation ran. The double answers
 * within a frame, so an answer still on its way shows as a change.
 */
export async function settled(page) {
  for (;;) {
    const quiet = await page.evaluate(async () => {
      const sent = window.__shellRequests.length;
      const text = document.body.innerText;
      for (let frame = 0; frame < 3; frame++) await new Promise((done) => requestAnimationFrame(done));
      const moving = document.getAnimations().some((animation) => animation.playState === "running" && animation.effect?.getComputedTiming().endTime !== Infinity);
      return !moving && window.__shellRequests.length === sent && document.body.innerText === text;
    });
    if (quiet) return;
  }
}

/** Waits until the page has loaded its start state (the settings decide the look and texts). */
export async function loaded(page) {
  await page.waitForSelector("main[data-view]");
  await page.waitForFunction(() => window.__shellRequests.some((r) => r.cmd === "get_settings"));
  // The root asks for the selected instance's status only once every load was answered.
  await page.waitForFunction(() => window.__shellRequests.some((r) => r.cmd === "modpack_status"));
}

/** The recorded requests of `cmd` whose arguments include `args` (deeply). */
export function requests(page, cmd, args) {
  return page.evaluate(([name, wanted]) => window.__shell.find(name, wanted ?? undefined), [cmd, args ?? null]);
}

/** Waits for a request of `cmd` whose arguments include `args`; gives the newest one. */
export async function nextRequest(page, cmd, args) {
  const handle = await page.waitForFunction(
    ([name, wanted]) => {
      const found = window.__shell.find(name, wanted ?? undefined);
      return found.length > 0 ? found[found.length - 1] : null;
    },
    [cmd, args ?? null],
  );
  return handle.jsonValue();
}

/** Delivers an event the way the shell does; resolves once the page has received it. */
export function emit(page, name, payload) {
  return page.evaluate(([event, value]) => window.__shell.emit(event, value), [name, payload]);
}

/** Waits until the double holds a request of `cmd` (see `hold`); gives the oldest one. */
export async function heldRequest(page, cmd) {
  const handle = await page.waitForFunction((name) => window.__shell.held(name)[0] ?? null, cmd);
  return handle.jsonValue();
}

/**
 * Waits until `locator` holds `expected` (a substring regardless of case, or a regular
 * expression) and gives its trimmed text. Locators are looked up afresh on every try, so an
 * element that React replaced meanwhile is found all the same.
 */
export async function hasText(locator, expected) {
  const matching = locator.filter({ hasText: expected }).first();
  await matching.waitFor();
  return (await matching.textContent()).trim();
}

/** Saves a screenshot as `name`.png under VEXORA_SCREENSHOT_DIR when that is set; gives the image. */
export async function screenshot(page, name) {
  // Fonts arrive with `swap`, and dialogs slide in: wait for both (endless animations such as
  // spinners aside), so the picture shows the real faces at rest.
  await page.evaluate(async () => {
    await document.fonts.ready;
    const finite = document.getAnimations().filter((animation) => animation.effect?.getComputedTiming().endTime !== Infinity);
    await Promise.all(finite.map((animation) => animation.finished.catch(() => undefined)));
  });
  const png = await page.screenshot();
  const folder = process.env.VEXORA_SCREENSHOT_DIR;
  if (folder) {
    mkdirSync(folder, { recursive: true });
    writeFileSync(join(folder, `${name}.png`), png);
  }
  return png;
}

// More stops than the largest dialog holds: a walk that has not come round by then went astray.
const kMaxStops = 150;

/**
 * What has the focus: a mark the page keeps on the element (null for none), and whether it lies
 * in `layer` (the dialog's element) and in nothing inert.
 */
function focusIn(layer) {
  return layer.evaluate((element) => {
    const active = document.activeElement;
    if (active === null || active === document.body) return { mark: null, inside: false };
    window.__focusMarks ??= 0;
    active.dataset.focusMark ??= String(++window.__focusMarks);
    return { mark: active.dataset.focusMark, inside: element.contains(active) && active.closest("[inert]") === null, name: active.outerHTML.slice(0, 120) };
  });
}

/**
 * Presses `key` (Tab or Shift+Tab) until the focus comes back to where it was, asserting that
 * every stop on the way lies in `layer` (a dialog's element); gives the stops in order.
 */
export async function focusWalk(page, layer, key) {
  const start = await focusIn(layer);
  const stops = [];
  for (let pressed = 0; pressed < kMaxStops; pressed++) {
    await page.keyboard.press(key);
    const now = await focusIn(layer);
    assert.ok(now.inside, `${key} number ${pressed + 1} left the dialog for ${now.name ?? "nothing"}`);
    if (now.mark === start.mark) return stops;
    stops.push(now.mark);
  }
  assert.fail(`${key} did not come round in ${kMaxStops} presses`);
}

function flatten(node, prefix, out) {
  for (const [name, value] of Object.entries(node)) {
    const key = prefix ? `${prefix}.${name}` : name;
    if (value !== null && typeof value === "object") flatten(value, key, out);
    else out.set(key, String(value));
  }
  return out;
}

/** A language's catalogue as the page holds it: each text under its dotted key. */
export function catalogue(locale) {
  return flatten(JSON.parse(readFileSync(join(frontend, "src/i18n/locales", `${locale}.json`), "utf8")), "", new Map());
}

/**
 * Ends the onboarding the one way it lets the player out, by keyboard: to its last step, then
 * Finish; resolves once the wizard is gone.
 */
export async function finishOnboarding(page, wizard) {
  await wizard.getByRole("button", { name: "Go to step 10" }).focus();
  await page.keyboard.press("Enter");
  await wizard.getByRole("button", { name: "Finish" }).focus();
  await page.keyboard.press("Enter");
  await wizard.waitFor({ state: "detached" });
}
