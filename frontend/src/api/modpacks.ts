// Modpacks: status and upkeep, packwiz packs, installs from the mod platforms and from files.
import { invoke } from "../ipc/channel";
import type { PackInstallMeta } from "./commands.generated";
import { defaultContentFilters, type ContentFilters } from "./content_filters";
import { byteList, type FileBytes } from "./types";

/** The branding that a packwiz instance is created with: any key may be missing, and every key is
 *  sent, null when missing. */
export type PackwizBranding = Partial<PackInstallMeta>;

function brandingMeta(branding: PackwizBranding): PackInstallMeta {
  return {
    icon: branding.icon ?? null,
    banner: branding.banner ?? null,
    description: branding.description ?? null,
    newsUrl: branding.newsUrl ?? null,
    playercountUrl: branding.playercountUrl ?? null,
    minMemoryMb: branding.minMemoryMb ?? null,
    maxMemoryMb: branding.maxMemoryMb ?? null,
    jvmArgs: branding.jvmArgs ?? null,
    sharedBy: branding.sharedBy ?? null,
  };
}

export const modpackStatus = (instanceId: string) => invoke("modpack_status", { instanceId });
export const syncModpack = (instanceId: string) => invoke("sync_modpack", { instanceId });
export const repairModpack = (instanceId: string) => invoke("repair_modpack", { instanceId });
export const reinstallModpack = (instanceId: string) => invoke("reinstall_modpack", { instanceId });
export const reinstallLoader = (instanceId: string) => invoke("reinstall_loader", { instanceId });
export const setModpackLocked = (instanceId: string, locked: boolean) =>
  invoke("set_modpack_locked", { instanceId, locked });
export const createPackwizInstance = (
  name: string,
  url: string,
  optional: string[] = [],
  unsup = false,
  flavors: string[] = [],
  publicKey: string | null = null,
  branding: PackwizBranding = {},
) =>
  invoke("create_packwiz_instance", {
    name,
    url,
    optional: optional ?? [],
    unsup: unsup ?? false,
    flavors: flavors ?? [],
    publicKey: publicKey ?? null,
    meta: brandingMeta(branding ?? {}),
  });
export const extractPackwizPack = (path: string) => invoke("extract_packwiz_pack", { path });
export const detectPackFile = (path: string) => invoke("detect_pack_file", { path });
export const writeTempPack = (filename: string, bytes: FileBytes) =>
  invoke("write_temp_pack", { filename, bytes: byteList(bytes) });
export const inspectPackwizFlavors = (url: string) => invoke("inspect_packwiz_flavors", { url });
export const setPackwizFlavors = (id: string, flavors: string[]) =>
  invoke("set_packwiz_flavors", { id, flavors: flavors ?? [] });
export const scanImportable = () => invoke("scan_importable");
export const importExternal = (keys: string[]) => invoke("import_external", { keys });
export const listPackwizBranches = (repo: string) => invoke("list_packwiz_branches", { repo });
export const switchPackwizBranch = (id: string, url: string) => invoke("switch_packwiz_branch", { id, url });
export const searchModpacks = (source: string, query: string, offset: number, filters?: ContentFilters) =>
  invoke("search_modpacks", { source, query, filters: filters ?? defaultContentFilters(), offset });
export const modpackFilterOptions = (source: string) => invoke("modpack_filter_options", { source });
export const modpackVersions = (source: string, projectId: string) =>
  invoke("modpack_versions", { source, projectId });
export const installModpack = (
  source: string,
  projectId: string,
  versionId: string,
  name: string,
  optional: string[] = [],
  manualMods: [string, string][] = [],
) =>
  invoke("install_modpack", {
    source,
    projectId,
    versionId,
    name,
    optional: optional ?? [],
    manualMods: manualMods ?? [],
  });
/** A null version verifies and repairs the installed one. */
export const updateModpack = (instanceId: string, versionId: string | null) =>
  invoke("update_modpack", { instanceId, versionId });
export const installModpackFile = (
  filePath: string,
  source: string,
  name: string,
  optional: string[] = [],
  manualMods: [string, string][] = [],
) =>
  invoke("install_modpack_file", {
    filePath,
    source,
    name,
    optional: optional ?? [],
    manualMods: manualMods ?? [],
  });
export const preflightModpack = (source: string, projectId: string, versionId: string) =>
  invoke("preflight_modpack", { source, projectId, versionId });
export const preflightModpackFile = (filePath: string, source: string) =>
  invoke("preflight_modpack_file", { filePath, source });
export const scanManualMods = (folders: string[], wanted: { filename: string; sha1: string | null }[]) =>
  invoke("scan_manual_mods", { folders, wanted });
export const validateManualMod = (path: string, sha1: string | null = null) =>
  invoke("validate_manual_mod", { path, sha1: sha1 ?? null });
export const inspectPackwiz = (url: string) => invoke("inspect_packwiz", { url });
