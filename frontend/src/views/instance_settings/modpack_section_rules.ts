// What the Modpack section shows for a record and the command sequences its buttons start, kept
// apart from the markup so that each rule can be checked alone.
import * as api from "../../api";
import { sourceLabel } from "../../api/links";
import type { Instance, InstanceProgress, ModpackStatus } from "../../api/types";
import { loaderChoices } from "../../components/version_picker/loader_choices";
import type { TFunction } from "../../i18n";
import { modpackSectionTexts } from "../../i18n/fixed_texts";
import { modpackPage } from "../play/instance_cards";
import { percentage } from "../play/play_rules";
import { flavorsChangeable } from "../quick_settings/flavor_control";
import { loaderVersionText } from "./settings_rules";

/** The branch part of a packwiz pack's source box: the switch, or the note saying why not. */
export type BranchPart = "switch" | "fixedFeatured" | "unlockToSwitch";

export interface ModpackLayout {
  /** Packwiz and featured packs: the four maintenance buttons and the "Latest version" row. */
  tracked: boolean;
  /** The packwiz pack's URL, shown in the source box; null for other packs. */
  packUrl: string | null;
  branch: BranchPart | null;
  /** "change" offers the flavor picker; "sharedLocked" says a hosted pack keeps every mod. */
  flavors: "change" | "sharedLocked" | null;
  /** A hosted pack stays unlocked and shows a note in place of the lock switch. */
  lock: "switch" | "sharedHost";
  /** Modrinth and CurseForge packs that are not tracked: change the version, or verify it. */
  versionActions: boolean;
  /** The pack's page on its platform, with the platform's name. */
  page: { url: string; provider: string } | null;
  source: "modrinth" | "curseforge";
  projectId: string | null;
  installedVersionId: string | null;
}

const nonEmpty = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);

export function modpackLayout(instance: Instance): ModpackLayout {
  const pack = instance.pack ?? { kind: "none" as const };
  const featured = instance.featured === true;
  const packwiz = pack.kind === "packwiz";
  const tracked = packwiz || featured;
  const hosted = instance.share != null;
  const projectId = pack.kind === "modrinth" || pack.kind === "curseforge" ? nonEmpty(pack.project_id) : null;
  const installedVersionId =
    pack.kind === "modrinth" ? nonEmpty(pack.version_id) : pack.kind === "curseforge" ? nonEmpty(pack.file_id) : null;
  const source = pack.kind === "curseforge" ? "curseforge" : "modrinth";
  const url = modpackPage(instance);

  let branch: BranchPart | null = null;
  if (packwiz) branch = featured ? "fixedFeatured" : instance.modpack_locked === true ? "unlockToSwitch" : "switch";

  return {
    tracked,
    packUrl: packwiz ? pack.url : null,
    branch,
    flavors: flavorsChangeable(instance) ? "change" : packwiz && pack.unsup === true ? "sharedLocked" : null,
    lock: hosted ? "sharedHost" : "switch",
    versionActions: !tracked && projectId !== null,
    page: url === null ? null : { url, provider: sourceLabel(source) },
    source,
    projectId,
    installedVersionId,
  };
}


export interface InfoLine {
  labelKey: string;
  value: string;
}

/** The label and value rows at the top of the section. */
export function infoLines(instance: Instance, status: ModpackStatus | null, t: TFunction): InfoLine[] {
  const none = modpackSectionTexts.noValue;
  const installed = status?.installed_version;
  const loader = typeof instance.loader === "string" ? instance.loader : "";
  const choice = loaderChoices.find((entry) => entry.kind === loader);
  const lines: InfoLine[] = [
    { labelKey: "instanceSettings.modpack.installedVersion", value: installed == null ? none : String(installed) },
  ];
  if (modpackLayout(instance).tracked)
    lines.push({ labelKey: "instanceSettings.modpack.latestVersion", value: nonEmpty(status?.latest_version) ?? none });
  lines.push(
    { labelKey: "instanceSettings.modpack.minecraft", value: String(instance.minecraft_version ?? "") },
    { labelKey: "instanceSettings.modpack.loaderRow", value: choice ? t(choice.labelKey) : loader },
  );
  if (loader !== "vanilla")
    lines.push({ labelKey: "instanceSettings.modpack.loaderVersion", value: loaderVersionText(instance.loader_version) });
  return lines;
}

/** The progress box's per cent (none without a known total) and the bar's width. */
export function progressBar(progress: InstanceProgress | null): { percent: number | null; width: string } {
  const percent = percentage(progress);
  return { percent, width: `${percent ?? 40}%` };
}

/** Turning the lock off on a pack installed from someone's share forks it: that asks first. */
export const unlockNeedsFork = (instance: Instance): boolean =>
  Boolean(instance.shared_origin) || Boolean(instance.shared_by);

type Save = (instance: Instance) => void;

const saveFresh = async (instanceId: string, onSaveInstance: Save) =>
  onSaveInstance(await api.getInstance(instanceId));

/**
 * The record is stored before the sync starts: the sync's worker writes the new branch's game
 * and loader versions into the record, which a later save of an older read would undo.
 */
export async function switchBranch(instanceId: string, url: string, onSaveInstance: Save): Promise<void> {
  await api.switchPackwizBranch(instanceId, url);
  await saveFresh(instanceId, onSaveInstance);
  await api.syncModpack(instanceId);
}

export async function applyFlavors(instanceId: string, flavors: string[], onSaveInstance: Save): Promise<void> {
  await api.setPackwizFlavors(instanceId, flavors);
  await saveFresh(instanceId, onSaveInstance);
  await api.syncModpack(instanceId);
}

export async function setLocked(instanceId: string, locked: boolean, onSaveInstance: Save): Promise<void> {
  await api.setModpackLocked(instanceId, locked);
  await saveFresh(instanceId, onSaveInstance);
}
