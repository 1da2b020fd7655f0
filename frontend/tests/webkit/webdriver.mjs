// A small W3C WebDriver client over fetch, and the start of Debian's WebKitWebDriver on a free
// port of 127.0.0.1, which drives the engine's own MiniBrowser: the window's engine, in the
// version the window links.
import { spawn } from "node:child_process";
import { accessSync, constants } from "node:fs";
import { createServer } from "node:net";

export const driverPath = "/usr/bin/WebKitWebDriver";
export const miniBrowserPath = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

/** The longest a command may take: longer than any script's poll or a page's load. */
const kCommandTimeout = 180_000;

/** The key of an element reference in WebDriver's JSON. */
export const elementKey = "element-6066-11e4-a52e-4f735466cecf";

/** WebDriver's code points for the named keys (Playwright's names). */
const namedKeys = {
  Backspace: "\uE003",
  Tab: "\uE004",
  Enter: "\uE007",
  Shift: "\uE008",
  Control: "\uE009",
  Alt: "\uE00A",
  Escape: "\uE00C",
  Space: "\uE00D",
  PageUp: "\uE00E",
  PageDown: "\uE00F",
  End: "\uE010",
  Home: "\uE011",
  ArrowLeft: "\uE012",
  ArrowUp: "\uE013",
  ArrowRight: "\uE014",
  ArrowDown: "\uE015",
  Delete: "\uE017",
  Meta: "\uE03D",
};

/** The key's WebDriver value: a named key, or the character itself. */
export function keyValue(name) {
  const value = namedKeys[name] ?? ([...name].length === 1 ? name : undefined);
  if (value === undefined) throw new Error(`no WebDriver key for "${name}"`);
  return value;
}

/** Whether both programs are installed (Debian's webkit2gtk-driver and libwebkit2gtk-4.1-0). */
export function webkitInstalled() {
  try {
    accessSync(driverPath, constants.X_OK);
    accessSync(miniBrowserPath, constants.X_OK);
    return true;
  } catch {
    return false;
  }
}

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = createServer();
    probe.once("error", reject);
    probe.listen(0, "127.0.0.1", () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

class WebDriverError extends Error {
  constructor(method, path, status, value) {
    super(`${method} ${path}: ${status} ${value?.error ?? ""}: ${value?.message ?? JSON.stringify(value)}`);
    this.code = value?.error;
  }
}

/**
 * Starts WebKitWebDriver on a free port and waits until it answers. Answers {url, stop}; `stop`
 * ends the driver, whose sessions' browsers end with it. What it printed is kept for errors.
 */
export async function startDriver() {
  const port = await freePort();
  // A process group of its own: the driver's browsers and their web processes end with it, also
  // those a stopped driver leaves behind.
  const child = spawn(driverPath, [`--port=${port}`, "--host=127.0.0.1"], { stdio: ["ignore", "pipe", "pipe"], detached: true });
  const signalAll = (signal) => {
    try {
      process.kill(-child.pid, signal);
    } catch {
      // The group has ended.
    }
  };
  let output = "";
  const keep = (chunk) => {
    output = (output + chunk).slice(-20_000);
  };
  child.stdout.on("data", keep);
  child.stderr.on("data", keep);
  const exited = new Promise((done) => child.once("exit", (code, signal) => done({ code, signal })));
  // A test file that ends with a driver still running (a timed-out test's retry started it)
  // takes it along, and with it the driver's browsers.
  const endWithUs = () => signalAll("SIGKILL");
  process.once("exit", endWithUs);
  const url = `http://127.0.0.1:${port}`;
  const started = Date.now();
  for (;;) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver ended at start (${child.exitCode}):\n${output}`);
    try {
      // A driver that took the connection but does not answer is asked again, not waited for.
      const answer = await fetch(`${url}/status`, { signal: AbortSignal.timeout(2000) });
      if (answer.ok) break;
    } catch {
      // Not listening yet.
    }
    if (Date.now() - started > 20_000) {
      signalAll("SIGKILL");
      throw new Error(`WebKitWebDriver did not answer on ${url}:\n${output}`);
    }
    await new Promise((done) => setTimeout(done, 50));
  }
  return {
    url,
    output: () => output,
    async stop() {
      process.off("exit", endWithUs);
      if (child.exitCode === null && child.signalCode === null) {
        signalAll("SIGTERM");
        await Promise.race([exited, new Promise((done) => setTimeout(done, 5000))]);
      }
      // A browser can outlive its driver.
      signalAll("SIGKILL");
      await exited;
    },
  };
}

/** One browser of the driver at `url`: a session and the commands the tests use. */
export class Session {
  /** A browser that has not come up within `timeout` ms is given up (the call fails). */
  static async start(url, { args = [], proxy, timeout = kCommandTimeout } = {}) {
    const capabilities = {
      alwaysMatch: {
        "webkitgtk:browserOptions": { binary: miniBrowserPath, args: ["--automation", ...args] },
        ...(proxy ? { proxy } : {}),
      },
    };
    const value = await request(url, "POST", "/session", { capabilities }, timeout);
    return new Session(url, value.sessionId);
  }

  constructor(url, id) {
    this.url = url;
    this.id = id;
  }

  command(method, path, body) {
    return request(this.url, method, `/session/${this.id}${path}`, body);
  }

  navigate(address) {
    return this.command("POST", "/url", { url: address });
  }

  refresh() {
    return this.command("POST", "/refresh", {});
  }

  setTimeouts(timeouts) {
    return this.command("POST", "/timeouts", timeouts);
  }

  setWindowRect(rect) {
    return this.command("POST", "/window/rect", rect);
  }

  /** Runs `script` (a function body) with `args`; element references cross both ways. */
  execute(script, args = []) {
    return this.command("POST", "/execute/sync", { script, args });
  }

  /** As `execute`, with the body's last argument a callback that gives the answer. */
  executeAsync(script, args = []) {
    return this.command("POST", "/execute/async", { script, args });
  }

  findElements(css, from) {
    const path = from ? `/element/${from[elementKey]}/elements` : "/elements";
    return this.command("POST", path, { using: "css selector", value: css });
  }

  performActions(actions) {
    return this.command("POST", "/actions", { actions });
  }

  releaseActions() {
    return this.command("DELETE", "/actions");
  }

  async delete() {
    await this.command("DELETE", "");
  }
}

async function request(url, method, path, body, timeout = kCommandTimeout) {
  // A browser that died leaves the driver waiting for it: no command waits longer than this.
  const answer = await fetch(`${url}${path}`, {
    signal: AbortSignal.timeout(timeout),
    method,
    headers: body === undefined ? {} : { "content-type": "application/json; charset=utf-8" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await answer.text();
  let parsed;
  try {
    parsed = JSON.parse(text);
  } catch {
    throw new Error(`${method} ${path}: ${answer.status} ${text.slice(0, 500)}`);
  }
  if (!answer.ok) throw new WebDriverError(method, path, answer.status, parsed.value);
  return parsed.value;
}
