// One datapack project for one world: its versions are the whole page, each a pick that adds the
// datapack or switches the installed one to it; an installed datapack can be uninstalled.
import { Check, Loader2 } from "lucide-react";
import { useEffect, useState, type CSSProperties } from "react";
import { contentDetail, contentVersions } from "../../api/content";
import { sourceLabel } from "../../api/links";
import { openExternal } from "../../api/shell";
import { installDatapack, removeDatapack, type DatapackRow, type WorldRow } from "../../api/worlds";
import {
  BrowseDetail,
  formatCount,
  hitKey,
  isCancelled,
  runWithDownloadToast,
  VersionList,
  type BrowseHit,
  type VersionSummary,
  readProjectDetail,
  type ProjectDetailAnswer,
} from "../../components/browse";
import { toast } from "../../components/toasts";
import { useLocale, useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { installedDatapack, updateAvailable } from "./datapack_rules";

export interface DatapackDetailProps {
  instanceId: string;
  world: WorldRow;
  hit: BrowseHit;
  /** The world's datapacks as last listed. */
  datapacks: readonly DatapackRow[] | null;
  accentStyle?: CSSProperties;
  /** After an install, switch or uninstall: the installed list reloads. */
  onChanged: () => void;
  /** Leaves the detail. */
  onDone: () => void;
}




/** A version id while it installs, `uninstall`, or null while idle. */
type Busy = string | null;

export function DatapackDetail({ instanceId, world, hit, datapacks, accentStyle, onChanged, onDone }: DatapackDetailProps) {
  const t = useT();
  const locale = useLocale();
  const [detail, setDetail] = useState<ProjectDetailAnswer | null>(null);
  const [versions, setVersions] = useState<VersionSummary[] | null>(null);
  const [busy, setBusy] = useState<Busy>(null);

  const { project_id: projectId, source } = hit;
  useEffect(() => {
    let current = true;
    contentDetail(instanceId, projectId, source).then(
      (answer) => current && setDetail(readProjectDetail(answer)),
      () => undefined,
    );
    contentVersions(instanceId, projectId, "datapack", source).then(
      (answer) => current && setVersions(answer),
      () => current && setVersions([]),
    );
    return () => {
      current = false;
    };
  }, [instanceId, projectId, source]);

  const installed = installedDatapack(datapacks, hitKey(hit));
  const installedVersion = installed?.version_id ?? null;
  const title = detail?.title ?? hit.title;

  const install = async (versionId: string) => {
    setBusy(versionId);
    try {
      await runWithDownloadToast(title, (operationId) => installDatapack(instanceId, world.folder, source, projectId, versionId, operationId));
      onChanged();
      toast(t("datapacks.updatedIn", { world: world.name }), "success");
      onDone();
    } catch (failure) {
      if (!isCancelled(failure)) toast(failureText(failure), "error");
    } finally {
      setBusy(null);
    }
  };

  const uninstall = async () => {
    if (!installed) return;
    setBusy("uninstall");
    try {
      await removeDatapack(instanceId, world.folder, installed.filename);
      onChanged();
      toast(t("datapacks.removedFrom", { world: world.name }), "success");
      onDone();
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      setBusy(null);
    }
  };

  const description = detail?.description ?? hit.description;
  const downloads = detail?.downloads ?? hit.downloads ?? 0;
  const latest = versions && versions.length > 0 ? versions[0].version_number : null;
  const subtitle = (
    <>
      {description && <span className="datapack-detail-description">{description}</span>}
      <span className="datapack-detail-facts">
        {t("addContent.downloads", { count: downloads, shown: formatCount(downloads, locale) })}
        {latest !== null && ` · ${t("addContent.latestVersion", { version: latest })}`}
      </span>
      {installed && (
        <span className="datapack-detail-marks">
          <span className="datapack-installed-mark text-accent">
            <Check size={12} aria-hidden="true" />
            {t("datapacks.installedBadge")}
          </span>
          {updateAvailable(installedVersion, versions) && <span className="datapack-update-mark">{t("datapacks.updateAvailable")}</span>}
        </span>
      )}
    </>
  );

  const url = detail?.url;
  return (
    <BrowseDetail
      hit={{ ...hit, title }}
      accentStyle={accentStyle}
      subtitle={subtitle}
      onExternal={url ? () => void openExternal(url).catch(() => undefined) : undefined}
      externalTitle={t("mods.viewOn", { source: sourceLabel(source) })}
      actions={
        installed && (
          <button type="button" className="btn btn-danger" disabled={busy !== null} onClick={() => void uninstall()}>
            {busy === "uninstall" && <Loader2 size={14} className="spin" aria-hidden="true" />}
            {t("datapacks.uninstall")}
          </button>
        )
      }
      body={
        <VersionList
          instanceId={instanceId}
          projectId={projectId}
          source={source}
          versions={versions}
          busy={busy}
          onPick={install}
          actionLabel={t(installed ? "datapacks.switch" : "common.add")}
          installedVersionId={installedVersion}
        />
      }
    />
  );
}
