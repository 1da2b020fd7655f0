// The script that the shell double (shell_double.js) writes its answers and events with:
// record_completion.ts bundled for the page, ahead of the double. Bundled once per process, in a
// child process so that callers get it at once; run as a program it prints the script.
import { execFileSync } from "node:child_process";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const frontend = resolve(here, "../..");

async function bundle() {
  const { build } = await import("vite");
  const built = await build({
    configFile: false,
    logLevel: "silent",
    root: frontend,
    build: { write: false, minify: false, lib: { entry: join(here, "record_completion.ts"), formats: ["iife"], name: "shellRecords", fileName: "shell_records" } },
  });
  return (Array.isArray(built) ? built[0] : built).output[0].code;
}

let script = null;

/** The bundled script (text). */
export function shellRecordsScript() {
  script ??= execFileSync(process.execPath, [fileURLToPath(import.meta.url)], { cwd: frontend, encoding: "utf8", maxBuffer: 16 << 20 });
  return script;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) process.stdout.write(await bundle());
