// What every WebKit test shares: the built front end served by the browser tests' page server
// (the shell double and a watch of the page's errors injected before the bundle), and
// WebKitGTK's own MiniBrowser under WebKitWebDriver, one browser per test file, its storage
// cleared between tests.
// Outside addresses go to a proxy that is not there, so nothing leaves the machine.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { startPageServer } from "../browser/page_server.mjs";
import { shellRecordsScript } from "../browser/shell_records.mjs";
import { WebKitPage } from "./page.mjs";
import { Session, startDriver, webkitInstalled } from "./webdriver.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const frontend = resolve(here, "../..");
const dist = resolve(process.env.VEXORA_DIST_DIR ?? join(frontend, "dist"));
const standIn = Buffer.concat([
  Buffer.from(`${shellRecordsScript()}\n`),
  readFileSync(join(here, "../browser/shell_double.js")),
  Buffer.from("\n"),
  readFileSync(join(here, "page_watch.js")),
]);

/**
 * How long the first browser may take to come up, and how many are tried: each try waits longer
 * than the last, as a machine under load can take more than the first wait to start one.
 */
const kBrowserStart = 30_000;
const kStartTries = 3;

// A closed port on loopback: a request for an outside address fails at once.
const noProxy = { proxyType: "manual", httpProxy: "127.0.0.1:9", sslProxy: "127.0.0.1:9", noProxy: ["127.0.0.1"] };

/**
 * Registers the file's set-up and tear-down; `open` is ready inside the tests. One server, one
 * driver and one browser per test file: starting a browser is the slowest step on a loaded
 * machine, and now and then one does not come up at all.
 */
export function webkitSuite() {
  let server;
  let origin;
  let driver;
  // The failed answers of the page open now (tests in a file run one after another).
  let failedAnswers = [];
  // The file's browser, kept from test to test while they pass.
  let session = null;

  before(async () => {
    assert.ok(existsSync(join(dist, "index.html")), `no build in ${dist}: run "npm run build" first`);
    assert.ok(webkitInstalled(), "WebKitWebDriver or MiniBrowser is missing (Debian's webkit2gtk-driver and libwebkit2gtk-4.1-0)");
    server = await startPageServer(dist, standIn, {
      answered: (status, path) => {
        if (status >= 400) failedAnswers.push(`${status} for ${origin}${path}`);
      },
    });
    origin = server.origin;
    driver = await startDriver();
  }, { timeout: 60_000 });

  after(async () => {
    await closeBrowser();
    await driver?.stop();
    await server?.close();
  });

  async function closeBrowser() {
    const ended = session;
    session = null;
    await ended?.delete().catch(() => undefined);
  }

  async function startBrowser() {
    for (let attempt = 1; ; attempt++) {
      try {
        return await Session.start(driver.url, { proxy: noProxy, timeout: kBrowserStart * attempt });
      } catch (error) {
        if (attempt === kStartTries) throw new Error(`${error.message}\nWebKitWebDriver said:\n${driver.output()}`);
        // The driver waits for ever for a browser that did not come up: a new driver starts the
        // next.
        await driver.stop();
        driver = await startDriver();
      }
    }
  }

  /**
   * The browser for the next page: the file's, on an empty page of the origin with the origin's
   * storage cleared and no key held, or a new one where that fails.
   */
  async function freshBrowser() {
    if (session !== null) {
      try {
        await session.navigate(`${origin}${server.blankPath}`);
        await session.execute("localStorage.clear(); sessionStorage.clear();");
        await session.releaseActions();
        return session;
      } catch {
        await closeBrowser();
      }
    }
    session = await startBrowser();
    await session.setTimeouts({ script: 120_000, pageLoad: 90_000 });
    return session;
  }

  /**
   * Opens the page with a scenario of the double, in the file's browser with its storage cleared.
   * `problems()` gives the page errors, console errors and failed local requests so far. `query`
   * adds to the address (the watch's `hold`).
   */
  async function open(t, scenario, { viewport = { width: 1200, height: 780 }, query = "" } = {}) {
    // A test that failed may have left the page anywhere, and one that ran out of time goes on
    // sending its steps: the next test gets a new browser.
    t.after(async () => {
      if (!t.passed) await closeBrowser();
    });
    const browser = await freshBrowser();
    await fitViewport(browser, viewport);
    failedAnswers = [];
    const earlier = [];
    const pageProblems = () => browser.execute("return window.__pageProblems ?? [];");
    const page = new WebKitPage(browser, { beforeReload: async () => earlier.push(...(await pageProblems())) });
    await page.goto(`${origin}/?scenario=${scenario}${query}`);
    return { page, problems: async () => [...earlier, ...(await pageProblems()), ...failedAnswers] };
  }

  return { open };
}

/** Sizes the window so that the page's viewport is `width` × `height` (the window adds its frame). */
async function fitViewport(session, { width, height }) {
  await session.setWindowRect({ width, height });
  const [innerWidth, innerHeight] = await session.execute("return [innerWidth, innerHeight];");
  if (innerWidth !== width || innerHeight !== height) {
    await session.setWindowRect({ width: 2 * width - innerWidth, height: 2 * height - innerHeight });
  }
}
