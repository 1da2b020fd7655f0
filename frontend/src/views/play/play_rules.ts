// The play view's derived values: plain functions of the instance, its status and its progress,
// so that the button, the notices and the cards decide alike.
import type { FileFailure, Instance, InstanceProgress, ModpackStatus } from "../../api/types";
import type { TFunction } from "../../i18n";
import { formatNumber } from "../../i18n/formats";

const loaderLabels: Readonly<Record<string, string>> = {
  neo_forge: "NeoForge",
  forge: "Forge",
  fabric: "Fabric",
  quilt: "Quilt",
  vanilla: "Vanilla",
};

/** The loader's display name; an unknown loader shows as it is. */
export function loaderLabel(loader: unknown): string {
  const value = typeof loader === "string" ? loader : "";
  return loaderLabels[value] ?? value;
}

/** "Fabric 1.21.1": the loader label and the game version. */
export function versionText(instance: Instance): string {
  const version = typeof instance.minecraft_version === "string" ? instance.minecraft_version : "";
  return `${loaderLabel(instance.loader)} ${version}`.trim();
}

export function formatPlaytime(seconds: number | null | undefined, hours: boolean, t: TFunction, locale = "en"): string {
  const total = typeof seconds === "number" && Number.isFinite(seconds) ? seconds : 0;
  if (hours) {
    const shown = Number((total / 3600).toFixed(1));
    return `${formatNumber(shown, locale, { minimumFractionDigits: 1, maximumFractionDigits: 1, useGrouping: false })}h`;
  }
  if (total < 60) return t("play.underMinute");
  const h = Math.floor(total / 3600);
  const m = Math.floor((total % 3600) / 60);
  return h === 0 ? `${m}m` : `${h}h ${m}m`;
}

/** Whole per cent of the progress, at most 100; null while the amount of work is unknown. */
export function percentage(progress: InstanceProgress | null): number | null {
  // The back end writes every key; the defaults only satisfy the record's optional keys.
  const { current = 0, total = 0 } = progress ?? {};
  if (!progress || !(total > 0)) return null;
  return Math.min(100, Math.round((current / total) * 100));
}

const stageKeys: Readonly<Record<string, string>> = {
  resolving: "play.stage.resolving",
  checking_updates: "play.stage.checkingUpdates",
  syncing_modpack: "play.stage.syncingModpack",
  loading_version: "play.stage.loadingVersion",
  downloading: "play.stage.downloading",
  preparing_jvm: "play.stage.preparingJvm",
  installing_loader: "play.stage.installingLoader",
  launching: "play.stage.launching",
  running: "play.stage.running",
};

/** The stage's text; the loader step names the instance's own loader. */
export function stageLabel(progress: InstanceProgress | null, loader: unknown, t: TFunction): string {
  if (!progress) return t("play.preparing");
  const stage = progress.stage ?? "";
  const key = stageKeys[stage];
  return key ? t(key, { loader: loaderLabel(loader) }) : stage;
}

export interface PlayFacts {
  instance: Instance;
  modStatus: ModpackStatus | null;
  locked: boolean;
  notInstalled: boolean;
  running: boolean;
  busy: boolean;
  /** The shared pack has unpublished changes. */
  pending: boolean;
}

export const isShareable = (instance: Instance) => instance.modpack_locked !== true && instance.featured !== true;
export const isShared = (instance: Instance) => instance.share != null;

const versionOf = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

/**
 * The status offers a newer pack version. The back end also says "update" for a version that is
 * installed but incomplete; that is no newer version, and files that failed are offered as
 * missing files instead (`missingCount`).
 */
export function newerVersion(status: ModpackStatus | null): boolean {
  if (status?.update_available !== true) return false;
  const installed = versionOf(status.installed_version);
  const latest = versionOf(status.latest_version);
  return installed === null || latest === null || latest !== installed;
}

/** The files of the installed version that failed to download; 0 once the install is complete or a newer version is there. */
export function missingCount(status: ModpackStatus | null): number {
  return newerVersion(status) ? 0 : failedCount(status);
}

/** A version as the texts show it after their own "v": "v1.2" and "1.2" both read "1.2". */
export function bareVersion(version: string): string {
  return version.replace(/^[vV](?=\d)/, "");
}

/** What the button and the notice area offer. */
export function playChoice(facts: PlayFacts): { updateAvailable: boolean; offerUpdate: boolean; diverged: boolean } {
  const { instance, modStatus, locked, notInstalled, running, busy, pending } = facts;
  const shared = isShared(instance);
  const updateAvailable = newerVersion(modStatus) && !notInstalled && !running && !busy;
  return {
    updateAvailable,
    offerUpdate: updateAvailable && locked && !shared,
    diverged: shared && !running && !busy && (updateAvailable || pending),
  };
}

/** The server and news cards show only for a feed that is switched on and has an address. */
export function feedCards(instance: Instance, featuredEnabled: boolean): { server: boolean; news: boolean } {
  const allowed = instance.featured !== true || featuredEnabled;
  const filled = (value: unknown) => typeof value === "string" && value !== "";
  return {
    server: allowed && instance.show_playercount === true && filled(instance.playercount_url),
    news: allowed && instance.show_news === true && filled(instance.news_url),
  };
}

function readFailures(status: ModpackStatus, t: TFunction): FileFailure[] {
  const listed = Array.isArray(status.failures) ? status.failures : [];
  if (listed.length > 0) return listed;
  const failed = Array.isArray(status.failed) ? status.failed : [];
  return failed.map((path) => ({ path, reason: t("play.failure.unknown") }));
}

const shownName = (path: string) => {
  const last = String(path).slice(String(path).lastIndexOf("/") + 1);
  return last === "" ? String(path) : last;
};

/** A file's failure in plain words where its form is known ("the server answered 404"), else as the back end wrote it. */
export function plainFileReason(reason: string, t: TFunction): string {
  const status = /^network error: (?:download|GET \S+) -> (\d{3})\b/.exec(reason);
  if (status) return t("error.plain.status", { status: status[1] });
  if (reason === "hash mismatch (corrupt download)") return t("play.failure.checksum");
  return reason;
}

/** The error toast behind the missing files' details: the files grouped by reason. */
export function failureSummary(status: ModpackStatus, t: TFunction): string {
  const entries = readFailures(status, t);
  const groups = new Map<string, string[]>();
  for (const { path, reason } of entries) {
    const shown = plainFileReason(reason, t);
    const names = groups.get(shown) ?? [];
    names.push(shownName(path));
    groups.set(shown, names);
  }
  const lines = [...groups].flatMap(([reason, names]) => [
    `• ${names.length}× ${reason}`,
    `   ${names[0]}${names.length > 1 ? ` +${names.length - 1}` : ""}`,
  ]);
  return `${t("play.missingFiles", { count: entries.length })}\n${lines.join("\n")}`;
}

/** The failed files to retry, when the status says the install is incomplete. */
export function failedCount(status: ModpackStatus | null): number {
  if (!status || status.complete === true || !Array.isArray(status.failed)) return 0;
  return status.failed.length;
}
