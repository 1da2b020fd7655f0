// The add-instance dialog's decisions that need no screen: which files count, what a shared pack
// is called, which branch is preselected, when "Create instance" may be pressed, and how wide the
// dialog opens.
import type { PackBranch, PackwizShare } from "../../api/commands.generated";
import { buildSettings } from "../../build_settings";
import type { PickerStatus } from "../../components/version_picker/picker_status";
import { formatNumber, withUnit } from "../../i18n";
import { isPlatformTab, type AddInstanceTab } from "./source_tabs";

/** A failed loader-version lookup ("error") blocks nothing: only an open or a negative answer does. */
export function canCreateCustom(mc: string, status: PickerStatus, busy: boolean): boolean {
  return !busy && mc.trim() !== "" && status !== "checking" && status !== "unavailable";
}

/** A repository address names the git web host followed by "/", anywhere in the text. */
export function isRepoAddress(address: string, host: string = buildSettings.gitHubWebHost): boolean {
  return address.includes(`${host}/`);
}

/** The branch chosen for a fresh list: "main", else "master", else the first. */
export function preselectBranch(branches: readonly PackBranch[]): string {
  return (
    branches.find((branch) => branch.name === "main")?.name ??
    branches.find((branch) => branch.name === "master")?.name ??
    branches[0]?.name ??
    ""
  );
}

/** The first dropped file that may be a pack; only that one counts. */
export function firstPackFile<T extends { name: string }>(files: readonly T[]): T | null {
  return files.find((file) => /\.(zip|mrpack)$/i.test(file.name)) ?? null;
}

/** A file name without its folders and without its last extension. */
export function packBaseName(path: string): string {
  const name = path.replace(/\\/g, "/").split("/").pop() ?? "";
  const dot = name.lastIndexOf(".");
  return dot > 0 ? name.slice(0, dot) : name;
}

/** The resolved share of a link or a share file; every field but `pack_url` may be null. */
export type SharedPack = PackwizShare;

/** The trimmed name, else the address's host (the raw address when it does not parse), else null. */
export function sharedPackTitle(share: SharedPack): string | null {
  const name = share.name?.trim();
  if (name) return name;
  if (share.pack_url === "") return null;
  try {
    return new URL(share.pack_url).host || share.pack_url;
  } catch {
    return share.pack_url;
  }
}

/** "2048–4096 MB", "4096 MB", or null when neither bound is set, in the page's language. */
export function memoryChip(share: SharedPack, locale = "en"): string | null {
  const { min_memory_mb: low, max_memory_mb: high } = share;
  const shown = (megabytes: number) => formatNumber(megabytes, locale, { useGrouping: false });
  if (low !== null && high !== null) return withUnit(`${shown(low)}–${shown(high)}`, "megabytes", locale);
  const one = low ?? high;
  return one === null ? null : withUnit(shown(one), "megabytes", locale);
}

/** How wide the dialog is: a platform tab widens for its filter column and more for a pack's page. */
export type DialogSize = "base" | "filters" | "detail";

export function dialogSize(tab: AddInstanceTab, showTabs: boolean, detailOpen: boolean, filtersOpen: boolean): DialogSize {
  return !isPlatformTab(tab) || !showTabs ? "base" : detailOpen ? "detail" : filtersOpen ? "filters" : "base";
}

export function dialogWidth(size: DialogSize): string | number {
  return size === "detail" ? "min(1100px, 96vw)" : size === "filters" ? "min(1040px, 96vw)" : 640;
}
