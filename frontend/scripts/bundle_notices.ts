// The notices of the npm packages that the production bundle holds: every package one of whose
// modules a chunk was built from, or one of whose files became an asset (the fonts), with its
// version, its licence and the text of its own licence file. The development tools that build
// the page and bundle nothing are not among them. The list is written to the file that
// VEXORA_PAGE_NOTICES names, outside the output folder: the executable embeds that folder whole,
// and the notices belong beside the installed program, not in it.
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, isAbsolute, join } from "node:path";
import type { Plugin } from "vite";

export interface PackageNotice {
  name: string;
  version: string;
  license: string;
  licenseText: string;
}

/** The folder of a package, relative to the project or absolute, and the package's name. */
export interface PackagePlace {
  name: string;
  folder: string;
}

const modulesFolder = "node_modules/";
const licenseFile = /^(licen[cs]e|copying)([-._][a-z0-9.-]+)?$/i;

/**
 * The package that a module id or an asset's source path comes from: the folder below the last
 * node_modules, so that a nested copy is told from the top one; none for the page's own files.
 * Helpers that Vite and Rolldown write into the bundle have virtual ids ("\0vite/…"), which name
 * their package first.
 */
export function packageOf(id: string): PackagePlace | null {
  const path = id.replaceAll("\\", "/");
  if (path.startsWith("\0")) {
    const virtual = /^\0((?:@[^/]+\/)?[^/]+)\//.exec(path);
    if (!virtual) throw new Error(`bundle notices: the virtual module ${JSON.stringify(id)} names no package`);
    return { name: virtual[1], folder: modulesFolder + virtual[1] };
  }
  const at = path.lastIndexOf(modulesFolder);
  if (at < 0) return null;
  const parts = path.slice(at + modulesFolder.length).split("/");
  const name = parts[0].startsWith("@") ? `${parts[0]}/${parts[1]}` : parts[0];
  return { name, folder: path.slice(0, at + modulesFolder.length) + name };
}

// package.json's "license" is an SPDX expression; old packages give {type} or a "licenses" list.
function licenseOf(manifest: Record<string, unknown>): string {
  const named = (value: unknown) =>
    typeof value === "string" ? value : ((value as { type?: string } | null)?.type ?? "");
  if (manifest.license !== undefined) return named(manifest.license);
  if (Array.isArray(manifest.licenses)) return manifest.licenses.map(named).join(" OR ");
  return "";
}

/** The notice of the package in `folder`; fails when it states no licence or has no licence file. */
export function readNotice(folder: string): PackageNotice {
  const manifest = JSON.parse(readFileSync(join(folder, "package.json"), "utf8")) as Record<string, unknown>;
  const name = String(manifest.name);
  const license = licenseOf(manifest);
  const files = readdirSync(folder)
    .filter((file) => licenseFile.test(file))
    .sort();
  if (!license || files.length === 0)
    throw new Error(`bundle notices: ${name} in ${folder} has no ${license ? "licence file" : "licence"}`);
  const licenseText = files.map((file) => readFileSync(join(folder, file), "utf8").trimEnd()).join("\n\n");
  return { name, version: String(manifest.version), license, licenseText };
}

export function bundleNotices(): Plugin {
  let root = process.cwd();
  return {
    name: "vexora-bundle-notices",
    apply: "build",
    configResolved(config) {
      root = config.root;
    },
    generateBundle(_options, bundle) {
      const target = process.env.VEXORA_PAGE_NOTICES;
      if (!target) return;
      const folders = new Set<string>();
      for (const item of Object.values(bundle)) {
        const sources = item.type === "chunk" ? item.moduleIds : item.originalFileNames;
        for (const source of sources) {
          const place = packageOf(source);
          if (!place) continue;
          folders.add(isAbsolute(place.folder) ? place.folder : join(root, place.folder));
        }
      }
      const notices = [...folders].map(readNotice);
      notices.sort((a, b) => (a.name === b.name ? a.version.localeCompare(b.version) : a.name < b.name ? -1 : 1));
      mkdirSync(dirname(target), { recursive: true });
      writeFileSync(target, `${JSON.stringify(notices, null, 2)}\n`);
    },
  };
}
