// The built front end in a real browser: Debian's Chromium, driven by playwright-core, against
// the build served on 127.0.0.1 under the shell's content-security policy, with a stand-in for
// the shell injected before the bundle.
import assert from "node:assert/strict";
import { accessSync, constants, existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { delimiter, dirname, extname, join, resolve, sep } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
const frontend = resolve(here, "../..");
const dist = resolve(process.env.VEXORA_DIST_DIR ?? join(frontend, "dist"));
const policy = readFileSync(join(frontend, "embed/content_security_policy.txt"), "utf8").trim();
const double = readFileSync(join(here, "shell_double.js"));

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".woff2": "font/woff2",
};

function findChromium() {
  for (const folder of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // Not in this folder.
      }
    }
  }
  return null;
}

let server;
let origin;
let context;
let profile;

before(async () => {
  assert.ok(existsSync(join(dist, "index.html")), `no build in ${dist}: run "npm run build" first`);
  const executablePath = findChromium();
  assert.ok(executablePath, "chromium is not on PATH (Debian's package 'chromium'; never a downloaded browser)");

  server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    if (path === "/__shell_double.js") {
      response.writeHead(200, { "content-type": types[".js"] }).end(double);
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
      body = body.toString("utf8").replace("<script", '<script src="/__shell_double.js"></script>\n    <script');
    }
    response.writeHead(200, headers).end(body);
  });
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  origin = `http://127.0.0.1:${server.address().port}`;

  profile = mkdtempSync(join(tmpdir(), "vexora-chromium-"));
  const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
  context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    // The sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: !asRoot,
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"],
    viewport: { width: 1200, height: 780 },
  });
  // Waits end as soon as their condition holds; the limit only ends a broken run.
  context.setDefaultTimeout(90_000);
});

after(async () => {
  await context?.close();
  await new Promise((done) => (server ? server.close(done) : done()));
  if (profile) rmSync(profile, { recursive: true, force: true });
});

async function openPage(scenario) {
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    // Failed requests are judged below, by their address.
    if (message.type() === "error" && !message.text().startsWith("Failed to load resource")) {
      problems.push(`console: ${message.text()}`);
    }
  });
  page.on("response", (response) => {
    if (response.status() >= 400) {
      problems.push(`${response.status()} for ${response.url()}`);
    }
  });
  await page.goto(`${origin}/?scenario=${scenario}`);
  return { page, problems };
}

/** Share of pixels that differ from the most common colour, measured in a page of its own. */
async function inkShare(png) {
  const page = await context.newPage();
  try {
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
    await page.close();
  }
}

test("the root renders and loads its state through the shell channel", { timeout: 240_000 }, async () => {
  const { page, problems } = await openPage("normal");
  await page.waitForSelector("main[data-view]");
  // The selected instance's status is asked only once the loads have been answered.
  await page.waitForFunction(() =>
    window.__shellRequests.some((r) => r.cmd === "modpack_status" && r.args.instanceId === "own"),
  );
  const commands = await page.evaluate(() => window.__shellRequests.map((r) => r.cmd));
  for (const cmd of ["get_instances", "get_settings", "get_accounts", "get_running", "plugin:app|version", "featured_packs"]) {
    assert.ok(commands.includes(cmd), `${cmd} was not called: ${commands.join(", ")}`);
  }
  assert.equal(await page.getAttribute("main", "data-view"), "play");
  assert.deepEqual(problems, []);
  await page.close();
});

test("a failed start-up load shows its text, and the page is not blank", { timeout: 240_000 }, async () => {
  const { page, problems } = await openPage("failing-load");
  const banner = page.locator('[role="alert"]');
  await banner.waitFor();
  assert.match(await banner.innerText(), /accounts\.json: permission denied \(os error 13\)/);
  const png = await page.screenshot();
  if (process.env.VEXORA_SCREENSHOT_DIR) {
    const { writeFileSync } = await import("node:fs");
    writeFileSync(join(process.env.VEXORA_SCREENSHOT_DIR, "failing-load.png"), png);
  }
  const { share, colours } = await inkShare(png);
  assert.ok(colours > 8 && share > 0.002, `the page looks blank (${colours} colours, ${share} drawn)`);
  assert.deepEqual(problems, []);
  await page.close();
});
