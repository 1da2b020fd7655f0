// One project's page in the add-content browser: its description or its versions, and the main
// button that adds, shows as installed, or uninstalls it. Mounted afresh per project.
import { useState, type CSSProperties } from "react";
import type { ContentFilters } from "../../../api/content_filters";
import { sourceUrl } from "../../../api/links";
import { openExternal } from "../../../api/shell";
import { BrowseDetail, hitKey, VersionList, type BrowseHit } from "../../../components/browse";
import { useT } from "../../../i18n";
import { sourceName, type InstalledItem } from "./browser_rules";
import { DetailActions, DetailBody, DetailSubtitle } from "./detail_parts";
import { installedPathOf, installedVersionOf, isInstalled, isLocked, type InstalledMaps, type ProjectType } from "./installed_maps";
import { useProjectInstall } from "./use_project_install";
import { useProjectPage } from "./use_project_page";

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
  const [error, setError] = useState<string | null>(null);
  const [showVersions, setShowVersions] = useState(false);
  const { detail, versions, detailFailed } = useProjectPage({ instanceId, hit, projectType, filters, filterKey, setError });

  const { project_id: projectId, source } = hit;
  const key = hitKey(hit);
  const path = installedPathOf(maps, key);
  const title = detail?.title ?? hit.title;
  const { busy, uninstalledHere, install, uninstall } = useProjectInstall({
    instanceId,
    hit,
    projectType,
    filters,
    title,
    path,
    setError,
    onInstalled,
    onUninstalled,
  });
  const installedNow = isInstalled(maps, key) && !uninstalledHere;
  const canUninstall = installedNow && path !== undefined;
  const locked = isLocked(maps, key);
  const shownSource = sourceName(source, t);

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
