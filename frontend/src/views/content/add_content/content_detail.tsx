// One project's page in the add-content browser: its description or its versions, and the main
// button that adds, shows as installed, or uninstalls it. Mounted afresh per project.
import { useEffect, useRef, useState, type CSSProperties } from "react";
import { contentDetail, contentVersions, installContent, installContentVersion, removeContent } from "../../../api/content";
import type { ContentFilters } from "../../../api/content_filters";
import { sourceUrl } from "../../../api/links";
import { openExternal } from "../../../api/shell";
import {
  BrowseDetail,
  hitKey,
  isCancelled,
  runWithDownloadToast,
  VersionList,
  type BrowseHit,
  type VersionSummary,
  readProjectDetail,
  type ProjectDetailAnswer,
} from "../../../components/browse";
import { toast } from "../../../components/toasts";
import { useT } from "../../../i18n";
import { failureText } from "../../../api/failure_text";
import { installedToastText, readInstallAnswer, sourceName, type InstalledItem } from "./browser_rules";
import { DetailActions, DetailBody, DetailSubtitle } from "./detail_parts";
import { installedPathOf, installedVersionOf, isInstalled, isLocked, type InstalledMaps, type ProjectType } from "./installed_maps";

export interface ContentDetailProps {
  instanceId: string;
  hit: BrowseHit;
  projectType: ProjectType;
  filters: ContentFilters;
  /** Changes with the filters; a new value loads the detail again. */
  filterKey: string;
  maps: InstalledMaps;
  accentStyle?: CSSProperties;
  onInstalled: (item: InstalledItem) => void;
  onUninstalled: (path: string) => void;
  onUnlock?: () => void;
}

/** `latest`, a version id, `uninstall`, or null while idle. */
type Busy = string | null;

export function ContentDetail({
  instanceId,
  hit,
  projectType,
  filters,
  filterKey,
  maps,
  accentStyle,
  onInstalled,
  onUninstalled,
  onUnlock,
}: ContentDetailProps) {
  const t = useT();
  const [detail, setDetail] = useState<ProjectDetailAnswer | null>(null);
  const [versions, setVersions] = useState<VersionSummary[] | null>(null);
  const [busy, setBusy] = useState<Busy>(null);
  const [error, setError] = useState<string | null>(null);
  const [showVersions, setShowVersions] = useState(false);
  const [uninstalledHere, setUninstalledHere] = useState(false);
  const [detailFailed, setDetailFailed] = useState(false);

  const { project_id: projectId, source } = hit;
  // The filters as of the latest render: the load below runs again only when their key changes.
  const filtersRef = useRef(filters);
  filtersRef.current = filters;
  useEffect(() => {
    let current = true;
    setDetail(null);
    setVersions(null);
    setDetailFailed(false);
    contentDetail(instanceId, projectId, source)
      .then((answer) => {
        if (current) setDetail(readProjectDetail(answer));
      })
      .catch((failure: unknown) => {
        if (!current) return;
        setDetailFailed(true);
        setError(failureText(failure));
      });
    contentVersions(instanceId, projectId, projectType, source, filtersRef.current)
      .then((answer) => {
        if (current) setVersions(answer);
      })
      // The list keeps waiting: versions are an optional part of the page.
      .catch(() => undefined);
    return () => {
      current = false;
    };
  }, [instanceId, projectId, source, projectType, filterKey]);

  const key = hitKey(hit);
  const installedNow = isInstalled(maps, key) && !uninstalledHere;
  const path = installedPathOf(maps, key);
  const canUninstall = installedNow && path !== undefined;
  const locked = isLocked(maps, key);
  const title = detail?.title ?? hit.title;
  const shownSource = sourceName(source, t);

  const install = async (versionId: string | null) => {
    setBusy(versionId ?? "latest");
    setError(null);
    try {
      const answer = await runWithDownloadToast(title, (operationId) =>
        versionId === null
          ? installContent(instanceId, projectId, projectType, source, filters, operationId)
          : installContentVersion(instanceId, projectId, versionId, projectType, source, filters, operationId),
      );
      const outcome = readInstallAnswer(answer, title);
      toast(installedToastText(outcome, t), "success");
      setUninstalledHere(false);
      onInstalled(outcome.item);
    } catch (failure) {
      if (!isCancelled(failure)) setError(failureText(failure));
    } finally {
      setBusy(null);
    }
  };

  const uninstall = async () => {
    if (!path) {
      setError(t("addContent.uninstallPathMissing"));
      return;
    }
    setBusy("uninstall");
    setError(null);
    try {
      await removeContent(instanceId, path);
      setUninstalledHere(true);
      toast(t("addContent.uninstalledToast", { name: title }), "success");
      onUninstalled(path);
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setBusy(null);
    }
  };

  const openPage = () => {
    const url = detail?.url ?? sourceUrl(source, hit.slug || projectId);
    openExternal(url).catch(() => undefined);
  };

  // A hit made from an installed file carries 0 downloads: the detail's figure is the better one.
  const downloads = hit.downloads || detail?.downloads || 0;
  const latest = versions && versions.length > 0 ? versions[0].version_number : null;
  const bodyText = detail ? (detail.body ?? detail.description ?? "") : detailFailed ? (hit.description ?? "") : null;

  return (
    <BrowseDetail
      hit={{ ...hit, title }}
      accentStyle={accentStyle}
      subtitle={<DetailSubtitle description={detail?.description ?? hit.description} downloads={downloads} latest={latest} />}
      onExternal={openPage}
      externalTitle={t("mods.viewOn", { source: shownSource })}
      actions={
        <DetailActions
          locked={locked}
          canUninstall={canUninstall}
          installedNow={installedNow}
          busy={busy !== null}
          working={busy === "latest" || busy === "uninstall"}
          showVersions={showVersions}
          onUnlock={onUnlock}
          onUninstall={() => void uninstall()}
          onInstall={() => void install(null)}
          onToggleVersions={() => setShowVersions(!showVersions)}
        />
      }
      error={error}
      showVersions={showVersions}
      body={<DetailBody text={bodyText} />}
      versions={
        <VersionList
          instanceId={instanceId}
          projectId={projectId}
          source={source}
          versions={versions}
          busy={busy}
          onPick={(versionId) => install(versionId)}
          installedVersionId={installedNow ? installedVersionOf(maps, key) : null}
          locked={locked}
          latestBadge
        />
      }
    />
  );
}
