// The export dialog's setup and the rules on it: defaults, format switches and what they remove,
// saved configurations in and out, and the selection and header sent to the back end.
import type { ExportConfig, ExportMeta } from "../../api/commands.generated";
import type { SentConfig, SentSelection } from "../../api/export";
import {
  collectDefaultSelected,
  normaliseFlavors,
  type ExportTree,
  type FlavorAssignments,
  type FlavorGroupSpec,
  type OptionalMap,
} from "../../components/pack_contents";
import { packExportTexts } from "../../i18n/fixed_texts";
import { formatInfo, type ExportFormat } from "./export_formats";

export type SignFormat = "signify" | "ed25519";

export interface ExportSetup {
  config: { id: string; name: string } | null;
  format: ExportFormat;
  packName: string;
  author: string;
  version: string;
  mods: ReadonlySet<string>;
  files: ReadonlySet<string>;
  optional: OptionalMap;
  unsup: boolean;
  sign: boolean;
  signFormat: SignFormat;
  groups: readonly FlavorGroupSpec[];
  assignments: FlavorAssignments;
  dirty: boolean;
}

export type { SentConfig, SentSelection };

export const defaultVersion = "1.0.0";

export function initialSetup(defaultName: string): ExportSetup {
  return {
    config: null,
    format: "packwiz",
    packName: defaultName,
    author: "",
    version: defaultVersion,
    mods: new Set(),
    files: new Set(),
    optional: {},
    unsup: false,
    sign: false,
    signFormat: "signify",
    groups: [],
    assignments: {},
    dirty: false,
  };
}

export const unsupActive = (setup: ExportSetup) => setup.unsup && setup.format === "packwiz";
export const signingActive = (setup: ExportSetup) => unsupActive(setup) && setup.sign;
export const authorStored = (format: ExportFormat) => formatInfo(format).authorStored;

/** The enabled mods and the default-selected files of a tree. */
export function defaultSelection(tree: ExportTree | null): Pick<ExportSetup, "mods" | "files"> {
  if (!tree) return { mods: new Set(), files: new Set() };
  return {
    mods: new Set(tree.mods.filter((mod) => mod.enabled).map((mod) => mod.path)),
    files: new Set(collectDefaultSelected(tree.files)),
  };
}

export function buildSelection(setup: ExportSetup): SentSelection {
  const active = unsupActive(setup);
  const optional: Record<string, OptionalMap[string]> = {};
  for (const [path, entry] of Object.entries(setup.optional)) {
    if (!setup.mods.has(path)) continue;
    if (active && (setup.assignments[path]?.length ?? 0) > 0) continue;
    optional[path] = entry;
  }
  const flavors = active ? normaliseFlavors(setup.groups, setup.assignments, setup.mods) : { groups: [], assignments: {} };
  return {
    mods: [...setup.mods],
    files: [...setup.files],
    optional,
    flavor_groups: flavors.groups,
    flavor_assignments: flavors.assignments,
  };
}

export type Loss = { kind: "flavors"; count: number } | { kind: "signing" } | { kind: "author" };

/** What a switch to `format` would remove. */
export function formatLosses(setup: ExportSetup, format: ExportFormat): Loss[] {
  const losses: Loss[] = format === "packwiz" ? [] : flavorLosses(setup);
  if (format === "modrinth" && setup.author.trim() !== "") losses.push({ kind: "author" });
  return losses;
}

/** What turning unsup flavors off (or leaving packwiz) removes. */
export function flavorLosses(setup: ExportSetup): Loss[] {
  const losses: Loss[] = [];
  if (setup.groups.length > 0) losses.push({ kind: "flavors", count: setup.groups.length });
  if (setup.sign) losses.push({ kind: "signing" });
  return losses;
}

const withoutFlavors = { unsup: false, sign: false, groups: [], assignments: {} } as const;

/** The switch itself; the author text stays (a format without one just does not send it). */
export function withFormat(setup: ExportSetup, format: ExportFormat): ExportSetup {
  return { ...setup, ...(format === "packwiz" ? {} : withoutFlavors), format, dirty: true };
}

export function withUnsupOff(setup: ExportSetup): ExportSetup {
  return { ...setup, ...withoutFlavors, dirty: true };
}

/** A saved configuration opened: an empty version takes the default, an unknown signing format signify. */
export function setupFromConfig(config: ExportConfig): ExportSetup {
  const { selection } = config;
  return {
    config: { id: config.id, name: config.name },
    format: config.format,
    packName: config.pack_name,
    author: config.author,
    version: config.version || defaultVersion,
    mods: new Set(selection.mods),
    files: new Set(selection.files),
    optional: selection.optional,
    unsup: config.unsup,
    sign: config.sign,
    signFormat: config.sign_format === "ed25519" ? "ed25519" : "signify",
    groups: selection.flavor_groups,
    assignments: selection.flavor_assignments,
    dirty: false,
  };
}

/** "New export": the defaults with unsup flavors on. */
export function newExportSetup(defaultName: string, tree: ExportTree | null): ExportSetup {
  return { ...initialSetup(defaultName), ...defaultSelection(tree), unsup: true };
}

function metaFields(setup: ExportSetup) {
  return {
    author: authorStored(setup.format) ? setup.author.trim() : "",
    version: setup.version.trim() || defaultVersion,
  };
}

export function exportMeta(setup: ExportSetup, mcVersion: string, loader: string): ExportMeta {
  return { name: setup.packName.trim(), ...metaFields(setup), mc_version: mcVersion, loader, loader_version: null };
}

export function configPayload(setup: ExportSetup, givenName: string): SentConfig {
  const { author, version } = metaFields(setup);
  return {
    id: setup.config?.id ?? "",
    name: givenName.trim() || setup.packName.trim() || packExportTexts.fallbackConfigName,
    format: setup.format,
    pack_name: setup.packName.trim(),
    author,
    version,
    selection: buildSelection(setup),
    created_at: 0,
    unsup: unsupActive(setup),
    sign: signingActive(setup),
    sign_format: setup.signFormat,
  };
}

/** The panels a configuration opens with: mods only when it selects or marks any. */
export function panelsForConfig(setup: ExportSetup): { flavors: boolean; mods: boolean; files: boolean } {
  return { flavors: true, mods: setup.mods.size > 0 || Object.keys(setup.optional).length > 0, files: true };
}
