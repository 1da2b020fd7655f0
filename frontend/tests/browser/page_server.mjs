// The built front end served on 127.0.0.1 under the shell's content-security policy, with a
// stand-in for the shell injected before the bundle, and Debian's Chromium found on PATH. The
// browser tests and the front-end benchmarks share it.
import { accessSync, constants, existsSync, readFileSync } from "node:fs";
import { createServer } from "node:http";
import { delimiter, dirname, extname, join, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const frontend = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const policy = readFileSync(join(frontend, "embed/content_security_policy.txt"), "utf8").trim();
const standInPath = "/__shell_stand_in.js";
// An empty page of the origin, where a browser kept between tests clears the origin's storage.
const blankPath = "/__blank";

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

/** Debian's chromium (never a downloaded browser), or null. */
export function findChromium() {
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

/**
 * Serves `dist` with `standIn` (the script's bytes) loaded first; `missing` lists paths answered
 * 404 as if the build lacked them; `answered(status, path)`, when given, hears of each answer.
 * Answers {origin, blankPath, close}.
 */
export async function startPageServer(dist, standIn, { missing = [], answered } = {}) {
  const root = resolve(dist);
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    if (answered) response.once("finish", () => answered(response.statusCode, path));
    if (path === standInPath) {
      response.writeHead(200, { "content-type": types[".js"] }).end(standIn);
      return;
    }
    if (path === blankPath) {
      response.writeHead(200, { "content-type": types[".html"] }).end("<!doctype html><title></title>");
      return;
    }
    const file = resolve(root, "." + (path === "/" ? "/index.html" : path));
    if (missing.includes(path) || !file.startsWith(root + sep) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    let body = readFileSync(file);
    const headers = { "content-type": types[extname(file)] ?? "application/octet-stream" };
    if (extname(file) === ".html") {
      headers["content-security-policy"] = policy;
      // The stand-in must exist before the bundle's first line, as the shell's handler does.
      body = body.toString("utf8").replace("<script", `<script src="${standInPath}"></script>\n    <script`);
    }
    response.writeHead(200, headers).end(body);
  });
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    blankPath,
    close: () => new Promise((done) => server.close(done)),
  };
}
