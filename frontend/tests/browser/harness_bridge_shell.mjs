// A desktop shell for the browser made of the real back end: every application command of the
// page goes to one `vexora-harness dispatch` process on a scratch data folder, its replies and
// events come back through `__vexora_reply` and `__vexora_event`, and the shell's own services
// (pickers, the system opener, the file manager, the window) are answered here, so that nothing
// leaves the machine or opens a window. The tests reach the back end through the same process.
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, extname, join, resolve, sep } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { findChromium, startPageServer } from "./page_server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const frontend = resolve(here, "../..");

// The page's side: the script message handler of the shell, posting into the binding below, and
// the shell's asset scheme, which Chromium does not know: an image address of it is read from
// this page's origin instead, where the route of `open` answers it from the disk.
const assetPath = "/__asset/";
const pageShell = `(() => {
  window.webkit = { messageHandlers: { vexora: { postMessage(message) {
    // The real handler receives a copy, never the page's own object.
    window.__bridgePost(JSON.parse(JSON.stringify(message)));
  } } } };
  const scheme = "asset://localhost/";
  const served = (value) => typeof value === "string" && value.startsWith(scheme) ? "${assetPath}" + value.slice(scheme.length) : value;
  const src = Object.getOwnPropertyDescriptor(HTMLImageElement.prototype, "src");
  Object.defineProperty(HTMLImageElement.prototype, "src", { ...src, set(value) { src.set.call(this, served(value)); } });
  const setAttribute = Element.prototype.setAttribute;
  Element.prototype.setAttribute = function (name, value) {
    return setAttribute.call(this, name, this instanceof HTMLImageElement && name === "src" ? served(value) : value);
  };
})();
`;

// The system clipboard of the page: what it writes is recorded, never reaches the machine's.
function clipboardStandIn() {
  const record = (entry) => window.__bridgeClipboard(entry).then(() => undefined);
  const clipboard = {
    writeText: (text) => record({ text: String(text) }),
    async write(items) {
      const parts = [];
      for (const item of items) {
        for (const type of item.types) parts.push({ type, size: (await item.getType(type)).size });
      }
      return record({ parts });
    },
    readText: () => Promise.reject(new DOMException("Read permission denied.", "NotAllowedError")),
  };
  Object.defineProperty(Navigator.prototype, "clipboard", { configurable: true, get: () => clipboard });
}

const assetTypes = { ".png": "image/png", ".jpg": "image/jpeg", ".jpeg": "image/jpeg", ".webp": "image/webp", ".gif": "image/gif" };

// Shell services whose real form would start another program (a file manager, a browser).
const recordedOnly = new Set(["reveal_path", "open_dir", "open_instance_dir", "plugin:opener|open_url"]);

const windowAnswers = {
  "plugin:app|version": () => "0.9.2",
  "plugin:window|is_maximized": () => false,
  "plugin:window|minimize": () => null,
  "plugin:window|unminimize": () => null,
  "plugin:window|toggle_maximize": () => null,
  "plugin:window|set_focus": () => null,
  "plugin:window|close": () => null,
};

/** A scratch HOME with its XDG folders; the download folder is named by user-dirs.dirs. */
function scratchHome() {
  const root = mkdtempSync(join(tmpdir(), "vexora-bridge-"));
  const home = join(root, "home");
  const env = {
    HOME: home,
    XDG_DATA_HOME: join(root, "data"),
    XDG_CONFIG_HOME: join(root, "config"),
    XDG_CACHE_HOME: join(root, "cache"),
  };
  for (const folder of Object.values(env)) mkdirSync(folder, { recursive: true });
  // Not ~/Downloads, so that a file found there proves the XDG setting was read.
  writeFileSync(join(env.XDG_CONFIG_HOME, "user-dirs.dirs"), 'XDG_DOWNLOAD_DIR="$HOME/Exports"\n');
  const data = join(env.XDG_DATA_HOME, "VexoraLauncher");
  mkdirSync(data, { recursive: true });
  // Exports go to the data folder when the download folder does not exist, as on a desktop it does.
  const downloads = join(home, "Exports");
  mkdirSync(downloads);
  return { root, home, env, data, downloads };
}

/** Every outside service at a closed port of this machine: lookups fail at once. */
function closedEndpoints(data) {
  const closed = "http://127.0.0.1:9";
  const names = [
    "mojang_meta", "mojang_resources", "mojang_libraries", "adoptium_api", "fabric_meta", "quilt_meta",
    "legacy_fabric_meta", "babric_meta", "forge_maven", "neoforge_maven", "mojang_session", "modrinth_api",
    "modrinth_site", "curseforge_api", "curseforge_proxy", "curseforge_cdn", "curseforge_web", "microsoft_login",
    "xbox_user_auth", "xbox_xsts", "game_services", "logpaste_api", "maker_site", "github_api", "github_web",
    "github_raw", "gitlab_api", "gitlab_web", "doh", "schematic_cache", "createmod_site", "abfielder_site",
    "minecraft_schematics_site", "minecraft_schematics_pictures",
  ];
  writeFileSync(join(data, "endpoints.json"), JSON.stringify(Object.fromEntries(names.map((name) => [name, closed]))));
}

/**
 * Starts the back end, the page server and the browser. Answers the bridge: `call` for the
 * test's own commands, `open` for a page, the records of the page's calls, and `close`.
 */
export async function startBridge() {
  const harness = process.env.VEXORA_HARNESS;
  assert.ok(harness && existsSync(harness), "VEXORA_HARNESS must name the vexora-harness binary");
  const dist = resolve(process.env.VEXORA_DIST_DIR ?? join(frontend, "dist"));
  assert.ok(existsSync(join(dist, "index.html")), `no build in ${dist}: run "npm run build" first`);
  const executablePath = findChromium();
  assert.ok(executablePath, "chromium is not on PATH (Debian's package 'chromium'; never a downloaded browser)");

  const scratch = scratchHome();
  closedEndpoints(scratch.data);
  let nextId = 1;
  /** Back-end id to where its reply goes: a page's call or one of the test's own. */
  const pending = new Map();
  const child = spawn(harness, ["dispatch"], {
    env: { ...process.env, ...scratch.env },
    stdio: ["pipe", "pipe", "pipe"],
  });
  // The back end's own log, kept for the message of a failed wait.
  let stderr = "";
  child.stderr.on("data", (chunk) => {
    stderr = (stderr + chunk).slice(-8000);
  });
  // A back end that cannot start or ends early fails every waiting call instead of hanging it.
  let gone = null;
  const exited = new Promise((done) => {
    const end = (text) => {
      gone ??= text;
      for (const [id, answered] of pending) {
        pending.delete(id);
        answered(false, `the back end ended: ${gone}`);
      }
      done();
    };
    child.on("error", (error) => end(error.message));
    // After the last line of its output, which may still answer some of them.
    child.on("close", (code, signal) => end(`exit ${code ?? signal}`));
  });
  child.stdin.on("error", () => undefined);

  const pages = new Set();
  /** Every call of every page, in order: {page, cmd, args, ok, value} (the last two once answered). */
  const calls = [];
  const events = [];
  const pickerAnswers = [];
  /** What pages wrote to the clipboard, in order: {page, text} or {page, parts: [{type, size}]}. */
  const clipboard = [];
  /** The files that pages read through the asset scheme, in order: {page, path}. */
  const assets = [];

  // Replies and events reach a page in the order the back end wrote them.
  const deliveries = new WeakMap();
  function deliver(page, script, value) {
    const previous = deliveries.get(page) ?? Promise.resolve();
    const next = previous.then(() => page.evaluate(script, value)).catch(() => undefined);
    deliveries.set(page, next);
    return next;
  }
  const reply = (page, id, ok, value) =>
    deliver(page, ([id, ok, value]) => window.__vexora_reply(id, ok, value), [id, ok, value]);

  createInterface({ input: child.stdout }).on("line", (line) => {
    let message;
    try {
      message = JSON.parse(line);
    } catch {
      return;
    }
    if (typeof message.event === "string") {
      events.push(message);
      for (const page of pages) {
        deliver(page, ([name, payload]) => window.__vexora_event(name, payload), [message.event, message.payload]);
      }
      return;
    }
    const waiting = pending.get(message.id);
    if (!waiting) return;
    pending.delete(message.id);
    const ok = Object.hasOwn(message, "ok");
    waiting(ok, ok ? message.ok : message.err);
  });

  function send(cmd, args, answered) {
    if (gone !== null) {
      answered(false, `the back end ended: ${gone}`);
      return;
    }
    const id = nextId++;
    pending.set(id, answered);
    child.stdin.write(`${JSON.stringify({ id, cmd, args })}\n`);
  }

  /** A command of the test itself; resolves with the answer, rejects with the failure text. */
  function call(cmd, args = {}) {
    return new Promise((done, fail) => send(cmd, args, (ok, value) => (ok ? done(value) : fail(new Error(`${cmd}: ${value}`)))));
  }

  function shellAnswer(request) {
    if (request.cmd === "plugin:dialog|open") return pickerAnswers.shift() ?? null;
    if (recordedOnly.has(request.cmd)) return null;
    const answer = windowAnswers[request.cmd];
    if (!answer) throw `${request.cmd} not allowed`;
    return answer();
  }

  function fromPage(page, request) {
    const record = { page, cmd: request.cmd, args: request.args ?? {} };
    calls.push(record);
    const settle = (ok, value) => {
      Object.assign(record, { ok, value });
      reply(page, request.id, ok, value);
    };
    if (request.cmd.startsWith("plugin:") || recordedOnly.has(request.cmd)) {
      try {
        settle(true, shellAnswer(request));
      } catch (failure) {
        settle(false, String(failure));
      }
      return;
    }
    send(request.cmd, record.args, settle);
  }

  let server;
  let browser;
  async function close() {
    await browser?.close().catch(() => undefined);
    await server?.close().catch(() => undefined);
    child.stdin.end();
    const timer = setTimeout(() => child.kill("SIGKILL"), 30_000);
    await exited;
    clearTimeout(timer);
    rmSync(scratch.root, { recursive: true, force: true });
  }

  try {
    // The tests look for the English texts; the launcher's own default language is another.
    const settings = await call("get_settings");
    await call("save_settings", { settings: { ...settings, locale: "en" } });
    server = await startPageServer(dist, pageShell);
    const asRoot = typeof process.getuid === "function" && process.getuid() === 0;
    browser = await chromium.launch({
      executablePath,
      headless: true,
      chromiumSandbox: !asRoot,
      args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update", "--no-first-run"],
    });
  } catch (failure) {
    // A half-made bridge must not keep the process (and the test run) alive.
    await close();
    throw failure;
  }

  /**
   * Opens the page in a context of its own, closed when the test ends; the first start's
   * onboarding is marked done unless `firstStart` asks for a first start. `problems` collects
   * page errors and console errors.
   */
  async function open(t, { viewport = { width: 1280, height: 820 }, firstStart = false } = {}) {
    const context = await browser.newContext({ viewport });
    context.setDefaultTimeout(90_000);
    // Nothing leaves the machine.
    await context.route(
      (url) => url.origin !== server.origin,
      (route) => route.abort(),
    );
    // The shell's asset scope: the instances and the thumbnails of the data folder; it sends
    // CORS headers, so that a picture can be drawn into a canvas and copied.
    const scope = ["instances", "thumbnails"].map((folder) => join(realpathSync(scratch.data), folder) + sep);
    await context.route(
      (url) => url.origin === server.origin && url.pathname.startsWith(assetPath),
      (route, request) => {
        const wanted = decodeURIComponent(new URL(request.url()).pathname.slice(assetPath.length));
        let path = null;
        try {
          path = realpathSync(wanted);
        } catch {
          // Missing: answered below.
        }
        if (path === null || !scope.some((folder) => path.startsWith(folder))) return route.fulfill({ status: 404 });
        assets.push({ page: request.frame().page(), path: wanted });
        const headers = { "access-control-allow-origin": "*" };
        return route.fulfill({ status: 200, headers, contentType: assetTypes[extname(path).toLowerCase()] ?? "application/octet-stream", body: readFileSync(path) });
      },
    );
    if (!firstStart) await context.addInitScript(() => localStorage.setItem("lx-onboarded", "1"));
    await context.addInitScript(clipboardStandIn);
    await context.exposeBinding("__bridgePost", ({ page }, request) => fromPage(page, request));
    await context.exposeBinding("__bridgeClipboard", ({ page }, entry) => {
      clipboard.push({ page, ...entry });
    });
    const page = await context.newPage();
    pages.add(page);
    t.after(async () => {
      pages.delete(page);
      await context.close();
    });
    const problems = [];
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    page.on("console", (message) => {
      if (message.type() === "error" && !message.text().startsWith("Failed to load resource")) {
        problems.push(`console: ${message.text()}`);
      }
    });
    await page.goto(`${server.origin}/`);
    await page.waitForSelector("main[data-view]");
    // The root asks for the selected instance's status only once its loads were answered; a
    // first start has no instance to ask about.
    await answered(page, firstStart ? "get_accounts" : "modpack_status");
    return { page, problems };
  }

  /** Waits for an answered call of `page` that `match` accepts; gives the newest one. */
  async function waitForCall(page, match, { timeout = 90_000 } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const found = calls.filter((record) => record.page === page && "ok" in record && match(record));
      if (found.length > 0) return found[found.length - 1];
      if (Date.now() > deadline) {
        const seen = calls.filter((record) => record.page === page).slice(-15).map((record) => `${record.cmd} ${"ok" in record ? (record.ok ? "ok" : `err ${record.value}`) : "…"}`);
        assert.fail(`no matching call answered; last calls:\n${seen.join("\n")}\nback end:\n${stderr.slice(-2000)}`);
      }
      await new Promise((tick) => setTimeout(tick, 50));
    }
  }

  /** Waits for an answered call of `cmd` by `page` that `match` accepts; gives the newest one. */
  const answered = (page, cmd, match = () => true, options) =>
    waitForCall(page, (record) => record.cmd === cmd && match(record), options);

  return {
    ...scratch,
    call,
    open,
    calls,
    events,
    clipboard,
    assets,
    answered,
    /** The path the next folder or file picker answers (one per picker; none answers null). */
    answerPicker: (path) => pickerAnswers.push(path),
    close,
  };
}
