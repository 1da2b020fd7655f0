// The notices of the bundled packages: which package a module or asset comes from, and what a
// package's folder gives for its notice.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterEach, expect, it } from "vitest";

import { packageOf, readNotice } from "../../scripts/bundle_notices";

it("maps module ids and asset paths to the package folder they come from", () => {
  const cases: [string, { name: string; folder: string } | null][] = [
    ["/p/node_modules/react/cjs/react.production.js", { name: "react", folder: "/p/node_modules/react" }],
    [
      "node_modules/@fontsource/inter/files/inter-latin-400-normal.woff2",
      { name: "@fontsource/inter", folder: "node_modules/@fontsource/inter" },
    ],
    // A nested copy is its own package, not the one it sits in.
    [
      "/p/node_modules/a/node_modules/@s/b/index.js?commonjs-es-import",
      { name: "@s/b", folder: "/p/node_modules/a/node_modules/@s/b" },
    ],
    ["C:\\p\\node_modules\\three\\build\\three.module.js", { name: "three", folder: "C:/p/node_modules/three" }],
    ["\0vite/preload-helper.js", { name: "vite", folder: "node_modules/vite" }],
    ["\0rolldown/runtime.js", { name: "rolldown", folder: "node_modules/rolldown" }],
    ["/p/src/main.tsx", null],
    ["/p/index.html", null],
  ];
  for (const [id, want] of cases) expect(packageOf(id), id).toEqual(want);
  expect(() => packageOf("\0commonjsHelpers.js")).toThrow(/names no package/);
});

let scratch = "";
afterEach(() => rmSync(scratch, { recursive: true, force: true }));

function fakePackage(manifest: object, files: Record<string, string>): string {
  scratch = mkdtempSync(join(tmpdir(), "notices-"));
  const folder = join(scratch, "pkg");
  mkdirSync(folder);
  writeFileSync(join(folder, "package.json"), JSON.stringify(manifest));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(folder, name), text);
  return folder;
}

it("reads a package's name, version, licence and licence file", () => {
  const folder = fakePackage(
    { name: "old", version: "1.2.3", licenses: [{ type: "MIT" }, { type: "Apache-2.0" }] },
    { "LICENSE-MIT": "mit text\n", "licence.md": "other text\n", "README.md": "not this" },
  );
  expect(readNotice(folder)).toEqual({
    name: "old",
    version: "1.2.3",
    license: "MIT OR Apache-2.0",
    licenseText: "mit text\n\nother text",
  });
});

it("refuses a package without a licence or without its text", () => {
  expect(() => readNotice(fakePackage({ name: "bare", version: "1.0.0", license: "MIT" }, {}))).toThrow(
    "bare in",
  );
  expect(() => readNotice(fakePackage({ name: "unnamed", version: "1.0.0" }, { LICENSE: "x" }))).toThrow(
    /has no licence$/,
  );
});
