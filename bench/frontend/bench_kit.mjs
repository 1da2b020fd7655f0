// What the front-end benchmarks share: reading a script's arguments (and its `--help`), the page
// server and headless Chromium, fresh browser contexts that reach nothing off the machine, and the
// figures' median and print format.
import { existsSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { findChromium, startPageServer } from "../../frontend/tests/browser/page_server.mjs";
import { shellRecordsScript } from "../../frontend/tests/browser/shell_records.mjs";

export { loaded } from "../../frontend/tests/browser/harness.mjs";

export const here = dirname(fileURLToPath(import.meta.url));
export const frontend = resolve(here, "../../frontend");

/**
 * A script's arguments: `[DIST_DIR [COUNT]]`. `--help` prints the script's head comment (all above
 * its first import) and exits. `fail` prints a message prefixed by `name` and exits with 2.
 */
export function benchArgs(scriptUrl, { name, countName = "RUNS", count: fallback }) {
  const fail = (message) => {
    console.error(`${name}: ${message}`);
    process.exit(2);
  };
  if (process.argv.includes("-h") || process.argv.includes("--help")) {
    const head = readFileSync(fileURLToPath(scriptUrl), "utf8").split("\nimport ")[0];
    console.log(head.replace(/^\/\/ ?/gm, ""));
    process.exit(0);
  }
  const dist = resolve(process.argv[2] || process.env.VEXORA_DIST_DIR || join(frontend, "dist"));
  const count = Number(process.argv[3] ?? fallback);
  if (!Number.isInteger(count) || count < 1) fail(`${countName} must be a positive whole number, not ${process.argv[3]}`);
  if (!existsSync(join(dist, "index.html"))) fail(`no build in ${dist}: run npx vite build first (in frontend/)`);
  return { dist, count, fail };
}

/**
 * A stand-in for the shell (text or bytes) after the script that completes its answers to whole
 * records (`window.__shellRecords`, frontend/tests/browser/shell_records.mjs), which the page's
 * channel checks them against.
 */
export function withShellRecords(standIn) {
  return Buffer.concat([Buffer.from(`${shellRecordsScript()}\n`), Buffer.from(standIn)]);
}

/** The browser tests' shell double, after the script that completes its records, with `extra` (page code) loaded right after it. */
export function withShellDouble(extra) {
  return withShellRecords(Buffer.concat([readFileSync(join(frontend, "tests/browser/shell_double.js")), Buffer.from(`\n${extra}\n`)]));
}

// Page code, for use inside a stand-in's function body: the shell's asset addresses are mapped
// back onto the page's own files, which a plain browser can load.
export const assetsToPageFiles = String.raw`const local = (value) => {
    const match = /^asset:\/\/localhost\/(.*)$/.exec(String(value));
    return match ? decodeURIComponent(match[1]) : value;
  };
  const src = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, "src");
  Object.defineProperty(HTMLImageElement.prototype, "src", {
    get() { return src.get.call(this); },
    set(value) { src.set.call(this, local(value)); },
  });
  const setAttribute = Element.prototype.setAttribute;
  Element.prototype.setAttribute = function (name, value) {
    const mapped = this instanceof HTMLImageElement && String(name).toLowerCase() === "src" ? local(value) : value;
    return setAttribute.call(this, name, mapped);
  };`;

export const chromiumArgs = ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"];

/**
 * Serves `dist` with `standIn` on 127.0.0.1 and launches Debian's Chromium headless. Resolves with
 * the browser, the server's origin and `close()` for both.
 */
export async function startBench({
  dist,
  standIn,
  fail,
  serverOptions,
  args = chromiumArgs,
  noChromium = "chromium is not on PATH (Debian's package 'chromium'; never a downloaded browser)",
}) {
  // playwright-core lives with the front end's packages, not beside this file.
  const { chromium } = createRequire(join(frontend, "package.json"))("playwright-core");
  const executablePath = findChromium();
  if (!executablePath) fail(noChromium);
  const server = await startPageServer(dist, standIn, serverOptions);
  const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
  const browser = await chromium.launch({
    executablePath,
    headless: true,
    // The sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: !asRoot,
    args,
  });
  return {
    browser,
    origin: server.origin,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

/** A fresh context with a long default timeout, in which nothing leaves the machine. */
export async function newBenchContext(bench, viewport = { width: 1200, height: 780 }) {
  const context = await bench.browser.newContext({ viewport });
  context.setDefaultTimeout(120_000);
  await context.route((url) => url.origin !== bench.origin, (route) => route.abort());
  return context;
}

/**
 * Opens the page in `context` at `path` (a scenario of the double in its query, say);
 * `problems` collects the page's uncaught errors.
 */
export async function openPage(context, bench, path = "/") {
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(`${bench.origin}${path}`);
  return { page, problems };
}

/** Lets the page's opening settle (fonts, the fade-in), so every case starts from a quiet page. */
export function settle(page) {
  return page.evaluate(async () => {
    await document.fonts.ready;
    await new Promise((settled) => setTimeout(settled, 500));
  });
}

/** Runs `body`; a thrown error is printed after `name` and sets exit code 1. Closes the bench. */
export async function runBench(name, bench, body) {
  try {
    await body();
  } catch (error) {
    console.error(`${name}: ${error.message}`);
    process.exitCode = 1;
  } finally {
    await bench.close();
  }
}

export const sorted = (values) => [...values].sort((a, b) => a - b);

export const median = (values) => {
  const list = sorted(values);
  const middle = Math.floor(list.length / 2);
  return list.length % 2 === 1 ? list[middle] : (list[middle - 1] + list[middle]) / 2;
};

/** A time in ms, right-aligned: "  12.3 ms". */
export const ms = (value) => `${value.toFixed(1).padStart(6)} ms`;
