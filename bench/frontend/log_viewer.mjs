// The live log viewer's cost per poll: the built page in Debian's Chromium (headless, driven by
// playwright-core), served on 127.0.0.1 under the shell's content-security policy, with a
// stand-in for the shell (log_viewer_shell.js) whose `tail_log` grows by 200 game-log lines per
// poll. Opens the live viewer from the sidebar's running-game box as a user does, and times polls
// (main-thread time from the answer's hand-over to the end of the next painted frame) while the
// viewer holds 100 lines and while it holds its cap of 5,000. Prints the median and the 90th
// percentile of both and the ratio of the medians; appending should not redraw the held lines,
// so the second median should stay within twice the first.
// Builds nothing: run `npx vite build` in frontend/ first, or give another build's folder.
//
// Usage: node bench/frontend/log_viewer.mjs [DIST_DIR [POLLS]]
//   DIST_DIR defaults to $VEXORA_DIST_DIR, else frontend/dist; POLLS (timed per case) to 20.
import { accessSync, constants, existsSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { delimiter, dirname, extname, join, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const frontend = resolve(here, "../../frontend");

if (process.argv.includes("-h") || process.argv.includes("--help")) {
  const head = readFileSync(fileURLToPath(import.meta.url), "utf8").split("\nimport ")[0];
  console.log(head.replace(/^\/\/ ?/gm, ""));
  process.exit(0);
}

const dist = resolve(process.argv[2] ?? process.env.VEXORA_DIST_DIR ?? join(frontend, "dist"));
const polls = Number(process.argv[3] ?? 20);
if (!Number.isInteger(polls) || polls < 1) fail(`POLLS must be a positive whole number, not ${process.argv[3]}`);
if (!existsSync(join(dist, "index.html"))) fail(`no build in ${dist}: run npx vite build first (in frontend/)`);

// playwright-core lives with the front end's packages, not beside this file.
const { chromium } = createRequire(join(frontend, "package.json"))("playwright-core");
const policy = readFileSync(join(frontend, "embed/content_security_policy.txt"), "utf8").trim();
const standIn = readFileSync(join(here, "log_viewer_shell.js"));
const viewerCap = 5000;

function fail(message) {
  console.error(`log_viewer: ${message}`);
  process.exit(2);
}

function findChromium() {
  for (const folder of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      try {
        accessSync(join(folder, name), constants.X_OK);
        return join(folder, name);
      } catch {
        // Not in this folder.
      }
    }
  }
  return null;
}

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".woff2": "font/woff2",
  ".woff": "font/woff",
  ".txt": "text/plain; charset=utf-8",
};

function serve(request, response) {
  const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  if (path === "/__bench_shell.js") {
    response.writeHead(200, { "content-type": types[".js"] }).end(standIn);
    return;
  }
  const file = resolve(dist, "." + (path === "/" ? "/index.html" : path));
  if (!file.startsWith(dist + sep) || !existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  let body = readFileSync(file);
  const headers = { "content-type": types[extname(file)] ?? "application/octet-stream" };
  if (extname(file) === ".html") {
    headers["content-security-policy"] = policy;
    // The stand-in must exist before the bundle's first line, as the shell's handler does.
    body = body.toString("utf8").replace("<script", '<script src="/__bench_shell.js"></script>\n    <script');
  }
  response.writeHead(200, headers).end(body);
}

const sorted = (values) => [...values].sort((a, b) => a - b);
const median = (values) => {
  const list = sorted(values);
  const middle = Math.floor(list.length / 2);
  return list.length % 2 === 1 ? list[middle] : (list[middle - 1] + list[middle]) / 2;
};
// Nearest rank.
const p90 = (values) => sorted(values)[Math.ceil(0.9 * values.length) - 1];

const executablePath = findChromium();
if (!executablePath) fail("chromium is not on PATH (Debian's package 'chromium'; never a downloaded browser)");

const server = createServer(serve);
await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
const origin = `http://127.0.0.1:${server.address().port}`;
const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
const browser = await chromium.launch({
  executablePath,
  headless: true,
  // The sandbox cannot start as root; everyone else keeps it.
  chromiumSandbox: !asRoot,
  args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"],
});

try {
  const context = await browser.newContext({ viewport: { width: 1200, height: 780 } });
  context.setDefaultTimeout(120_000);
  // Nothing leaves the machine.
  await context.route((url) => url.origin !== origin, (route) => route.abort());
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(`${origin}/`);

  const setMode = (mode, label = "") =>
    page.evaluate(([next, name]) => Object.assign(window.__bench, { mode: next, label: name }), [mode, label]);
  const samplesOf = (label) => page.evaluate((name) => window.__bench.samples.filter((s) => s.label === name), label);
  const waitSamples = (label, count) =>
    page.waitForFunction(([name, n]) => window.__bench.samples.filter((s) => s.label === name).length >= n, [label, count], {
      polling: 100,
    });
  const shownLines = () => page.locator('[data-testid="log-lines"] .log-line').count();

  // The running-game box's "Logs" button opens the live viewer, which reads the first 100 lines.
  await page.locator(".sidebar-running .btn-secondary").click();
  await page.waitForFunction(() => document.querySelectorAll('[data-testid="log-lines"] .log-line').length >= 100);

  // 100 lines held: a few untimed rounds first, so the page's code is warm.
  await setMode("small", "warm-small");
  await waitSamples("warm-small", 5);
  await setMode("small", "small");
  await waitSamples("small", polls);
  await setMode("quiet");
  const small = await samplesOf("small");

  // Grow to the cap (the old lines start falling off), then time polls that append 200 and drop 200.
  await setMode("grow", "filling");
  await page.waitForFunction((cap) => window.__bench.held >= cap, viewerCap, { polling: 100 });
  await setMode("grow", "warm-full");
  await waitSamples("warm-full", 5);
  await setMode("grow", "full");
  await waitSamples("full", polls);
  await setMode("quiet");
  const full = (await samplesOf("full")).filter((sample) => sample.held === viewerCap);
  const held = await shownLines();

  if (problems.length > 0) throw new Error(`the page failed: ${problems.join("; ")}`);
  if (small.some((sample) => sample.held !== 100) || full.length < polls || held !== viewerCap) {
    throw new Error(`the viewer did not hold what was meant (${held} lines shown at the end)`);
  }

  if (process.env.LV_DUMP) for (const s of [...small, ...full]) console.log(JSON.stringify(s));
  const figures = (samples) => {
    const main = samples.map((sample) => sample.mainThread);
    const wall = samples.map((sample) => sample.wall);
    return { median: median(main), p90: p90(main), wall: median(wall) };
  };
  const few = figures(small);
  const many = figures(full);
  const ms = (value) => value.toFixed(2).padStart(6);
  const ratio = many.median / few.median;
  console.log(`live log viewer, one poll adding 200 lines, ${polls} polls per case (${await browser.version()}, headless)`);
  console.log("main-thread ms from the answer to the next painted frame (wall time to that frame in brackets):");
  console.log(`  100 lines held:    median ${ms(few.median)}   p90 ${ms(few.p90)}   (wall median ${ms(few.wall)})`);
  console.log(`  5,000 lines held:  median ${ms(many.median)}   p90 ${ms(many.p90)}   (wall median ${ms(many.wall)})`);
  console.log(`ratio of the medians: ${ratio.toFixed(2)} (target at most 2: ${ratio <= 2 ? "holds" : "missed"})`);
} catch (error) {
  console.error(`log_viewer: ${error.message}`);
  process.exitCode = 1;
} finally {
  await browser.close();
  await new Promise((done) => server.close(done));
}
