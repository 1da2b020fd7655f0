// The front end's modules import one way: no module reaches itself again through its static
// imports (type imports included). Imports fetched on first use (`import("…")`) are edges of
// their own kind and are left out.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { dirname, join, normalize, relative } from "node:path";
import { expect, it } from "vitest";

const source = normalize(join(__dirname, "../../src"));

function modules(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    if (statSync(path).isDirectory()) return modules(path);
    return /\.tsx?$/.test(name) ? [path] : [];
  });
}

const files = new Set(modules(source));
const resolve = (from: string, spec: string) => {
  const base = normalize(join(dirname(from), spec));
  return [`${base}.ts`, `${base}.tsx`, join(base, "index.ts"), join(base, "index.tsx"), base].find((path) =>
    files.has(path),
  );
};

const staticImport = /(?:^|[\s;])(?:import|export)\s[^;]*?\sfrom\s+["'](\.[^"']+)["']/g;
const edges = new Map<string, string[]>();
for (const file of files) {
  const text = readFileSync(file, "utf8");
  const targets = [...text.matchAll(staticImport)].map((match) => resolve(file, match[1]));
  edges.set(file, targets.filter((target): target is string => target !== undefined));
}

/** One circle per strongly connected group of modules, as paths below src. */
function circles(): string[][] {
  const order = new Map<string, number>();
  const low = new Map<string, number>();
  const stack: string[] = [];
  const found: string[][] = [];
  const visit = (node: string) => {
    order.set(node, order.size);
    low.set(node, order.get(node)!);
    stack.push(node);
    for (const next of edges.get(node) ?? []) {
      if (!order.has(next)) {
        visit(next);
        low.set(node, Math.min(low.get(node)!, low.get(next)!));
      } else if (stack.includes(next)) low.set(node, Math.min(low.get(node)!, order.get(next)!));
    }
    if (low.get(node) !== order.get(node)) return;
    const group: string[] = [];
    for (let member = stack.pop(); ; member = stack.pop()) {
      group.push(relative(source, member!));
      if (member === node) break;
    }
    if (group.length > 1) found.push(group.sort());
  };
  for (const file of files) if (!order.has(file)) visit(file);
  return found;
}

it("has no import circle among the modules of src", () => {
  expect(edges.size).toBeGreaterThan(100);
  expect(circles()).toEqual([]);
});
