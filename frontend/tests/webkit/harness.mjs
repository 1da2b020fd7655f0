// What every WebKit test shares: the built front end served by the browser tests' page server
// (the shell double and a watch of the page's errors injected before the bundle), and
// WebKitGTK's own MiniBrowser under WebKitWebDriver, one browser session (own storage)
// per page, one at a time.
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
 * Registers the file's set-up and tear-down; `open` is ready inside the tests. One server and
 * one driver per test file.
 */
export function webkitSuite() {
  let server;
  let origin;
  let driver;
  // The failed answers of the page open now (tests in a file run one after another).
  let failedAnswers = [];
  let current = null;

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
    await driver?.stop();
    await server?.close();
  });

  /**
   * Opens the page with a scenario of the double in a browser of its own, closed when the test
   * ends. `problems()` gives the page errors, console errors and failed local requests so far.
   * `query` adds to the address (the watch's `hold`).
   */
  async function open(t, scenario, { viewport = { width: 1200, height: 780 }, query = "" } = {}) {
    // The driver keeps one session at a time: a page opened before in the same test ends first.
    await current?.delete().catch(() => undefined);
    let session;
    for (let attempt = 1; session === undefined; attempt++) {
      try {
        session = await Session.start(driver.url, { proxy: noProxy, timeout: kBrowserStart * attempt });
      } catch (error) {
        if (attempt === kStartTries) throw new Error(`${error.message}\nWebKitWebDriver said:\n${driver.output()}`);
        // Now and then a browser does not come up, and the driver waits for it for ever: a new
        // driver starts the next.
        await driver.stop();
        driver = await startDriver();
      }
    }
    current = session;
    t.after(async () => {
      if (current === session) current = null;
      await session.delete().catch(() => undefined);
    });
    await session.setTimeouts({ script: 120_000, pageLoad: 90_000 });
    await fitViewport(session, viewport);
    failedAnswers = [];
    const earlier = [];
    const pageProblems = () => session.execute("return window.__pageProblems ?? [];");
    const page = new WebKitPage(session, { beforeReload: async () => earlier.push(...(await pageProblems())) });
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
