// The front end's modules import one way: no module reaches itself again through its static
// imports (type imports included), and no import runs up the floors the README's layout names.
// Imports fetched on first use (`import("…")`) are edges of their own kind and are left out.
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

/** The floors from the bottom up, each by its folders and loose modules below src. */
const floors: readonly (readonly string[])[] = [
  ["i18n", "theme", "build_settings.ts", "storage.ts", "context_menu.ts"],
  ["ipc", "api"],
  ["components"],
  ["store"],
  ["views", "dialogs"],
  ["commands"],
  ["root", "chrome", "app.tsx", "main.tsx"],
];

/** The names the README's layout gives the floors, in its order: folders with their slash. */
function readmeFloorNames(): string[] {
  const readme = readFileSync(join(source, "../../README.md"), "utf8");
  const start = readme.indexOf("`frontend/src/` is built in floors");
  const paragraph = readme.slice(start, readme.indexOf("\n- ", start));
  return [...paragraph.matchAll(/`([^`]+)`/g)].map((match) => match[1]).filter((name) => !name.includes("src/") && !name.includes("test"));
}

/** A module's floor by the first part of its path below src; -1 for a module on none. */
function floorOf(path: string): number {
  const top = path.split("/")[0];
  return floors.findIndex((names) => names.includes(top));
}

/** Every import that runs to a higher floor, and every module on no floor, as paths below src. */
function floorBreaches(graph: ReadonlyMap<string, readonly string[]>): string[] {
  const found: string[] = [];
  for (const [from, targets] of graph) {
    if (floorOf(from) < 0) found.push(`${from} is on no floor`);
    for (const to of targets) if (floorOf(to) > floorOf(from)) found.push(`${from} -> ${to}`);
  }
  return found;
}

it("has no import circle among the modules of src", () => {
  expect(edges.size).toBeGreaterThan(100);
  expect(circles()).toEqual([]);
});

it("keeps the floors the README's layout names, in its order", () => {
  const named = floors.flat().map((name) => (/\.tsx?$/.test(name) ? name : `${name}/`));
  expect(readmeFloorNames()).toEqual(named);
});

it("has no import running up a floor, and every module on a floor", () => {
  const below = new Map([...edges].map(([from, targets]) => [relative(source, from), targets.map((to) => relative(source, to))]));
  expect(floorBreaches(below)).toEqual([]);
});

it("names an import up a floor and a module on none, and passes imports down or along a floor", () => {
  const graph = new Map([
    ["store/state.ts", ["api/types.ts", "views/play/play_view.tsx"]],
    ["views/play/play_view.tsx", ["dialogs/about.tsx", "store/state.ts", "components/toasts.tsx"]],
    ["dialogs/about.tsx", ["views/settings/update_block.tsx"]],
    ["chrome/sidebar.tsx", ["root/views.ts", "store/views.ts"]],
    ["components/toasts.tsx", ["chrome/title_bar.tsx"]],
    ["stray/module.ts", []],
  ]);
  expect(floorBreaches(graph)).toEqual([
    "store/state.ts -> views/play/play_view.tsx",
    "components/toasts.tsx -> chrome/title_bar.tsx",
    "stray/module.ts is on no floor",
  ]);
});
