// The body of the Modrinth and CurseForge tabs: one platform's modpacks with filters and endless
// scrolling, a pack's page with its description and versions, and the chosen version handed on.
import { Download, Star } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import * as api from "../../api";
import type { FeaturedPack } from "../../api/types";
import {
  BrowseDetail,
  BrowseHitRow,
  BrowsePanel,
  SourceBadge,
  Spinner,
  useBrowseFilters,
  VersionList,
} from "../../components/browse";
import { MarkdownView } from "../../components/markdown_view";
import { formatNumber, useLocale, useT } from "../../i18n";
import { featuredName, featuredPackFor } from "./featured_match";
import type { PackPlatform } from "./pending_pack";
import { sourceTabAccent } from "./source_tab_accent";
import { usePackPage, type PackPage } from "./use_pack_page";

export interface ModpackBrowserProps {
  source: PackPlatform;
  /** The selected instance: the pack page's description is looked up through it. */
  detailInstanceId: string | null;
  installing: boolean;
  featured?: readonly FeaturedPack[];
  featuredEnabled?: boolean;
  onInstall: (projectId: string, versionId: string, title: string) => void;
  onUpload: () => void;
  onOpenFeatured?: (instanceId: string) => void;
  onEnableFeatured?: () => void;
  onFiltersOpenChange?: (open: boolean) => void;
  onDetailOpenChange?: (open: boolean) => void;
}

const noFeatured: readonly FeaturedPack[] = [];

export function ModpackBrowser({
  source,
  detailInstanceId,
  installing,
  featured = noFeatured,
  featuredEnabled = true,
  onInstall,
  onUpload,
  onOpenFeatured,
  onEnableFeatured,
  onFiltersOpenChange,
  onDetailOpenChange,
}: ModpackBrowserProps) {
  const t = useT();
  const [query, setQuery] = useState("");
  const filters = useBrowseFilters(() => api.modpackFilterOptions(source), `modpack:${source}`);
  const { shown, detailOpen, showVersions, toggleVersions, openPage, closePage } = usePackPage(source, detailInstanceId);
  const accent = sourceTabAccent(source);

  const filtersOpen = filters.sidebarOpen;
  const report = useRef({ onFiltersOpenChange, onDetailOpenChange });
  report.current = { onFiltersOpenChange, onDetailOpenChange };
  useEffect(() => report.current.onFiltersOpenChange?.(filtersOpen), [filtersOpen]);
  useEffect(() => report.current.onDetailOpenChange?.(detailOpen), [detailOpen]);

  const fetchPage = (text: string, offset: number) => api.searchModpacks(source, text, offset, filters.filters);

  return (
    <div className="modpack-browser">
      <BrowsePanel
        source={source}
        query={query}
        onQueryChange={setQuery}
        placeholder={t("modpackBrowser.searchPlaceholder", { source: api.sourceLabel(source) })}
        filters={filters}
        fetchPage={fetchPage}
        resetKey={source}
        scrollKey={source}
        renderRow={(hit, open) => (
          <BrowseHitRow hit={hit} showSource featured={featuredPackFor(hit, featured) !== null} onOpen={open} />
        )}
        onOpen={openPage}
        emptyText={t("modpackBrowser.noResults")}
        startText={t("modpackBrowser.loadingPopular")}
        accentStyle={accent}
        onUpload={onUpload}
        hidden={shown !== null}
        padded={false}
      />
      {shown !== null && (
        <PackPageView
          page={shown}
          source={source}
          detailInstanceId={detailInstanceId}
          installing={installing}
          showVersions={showVersions}
          onToggleVersions={toggleVersions}
          featuredPack={onOpenFeatured ? featuredPackFor(shown.hit, featured) : null}
          featuredEnabled={featuredEnabled}
          onBack={closePage}
          onInstall={(versionId) => onInstall(shown.hit.project_id, versionId, shown.hit.title)}
          onOpenFeatured={(id) => {
            if (!featuredEnabled) onEnableFeatured?.();
            onOpenFeatured?.(id);
          }}
          accent={accent}
        />
      )}
    </div>
  );
}

interface PackPageViewProps {
  page: PackPage;
  source: string;
  detailInstanceId: string | null;
  installing: boolean;
  showVersions: boolean;
  onToggleVersions: () => void;
  featuredPack: FeaturedPack | null;
  featuredEnabled: boolean;
  onBack: () => void;
  onInstall: (versionId: string) => void;
  onOpenFeatured: (instanceId: string) => void;
  accent: ReturnType<typeof sourceTabAccent>;
}

function PackPageView({
  page,
  source,
  detailInstanceId,
  installing,
  showVersions,
  onToggleVersions,
  featuredPack,
  featuredEnabled,
  onBack,
  onInstall,
  onOpenFeatured,
  accent,
}: PackPageViewProps) {
  const t = useT();
  const locale = useLocale();
  const { hit, versions } = page;
  const latest = versions?.[0] ?? null;
  const downloads = formatNumber(hit.downloads ?? 0, locale);
  const url = page.url;

  const actions = (
    <>
      <button type="button" className="btn btn-primary" disabled={latest === null || installing} onClick={() => latest && onInstall(latest.version_id)}>
        {page.loadingVersions || installing ? <Spinner size={16} /> : <Download size={16} aria-hidden="true" />}
        {t("modpackBrowser.installLatest")}
      </button>
      <button type="button" className="btn btn-secondary" aria-pressed={showVersions} onClick={onToggleVersions}>
        {showVersions ? t("modpackBrowser.backToOverview") : t("modpackBrowser.versions")}
      </button>
    </>
  );

  const body = (
    <div className="modpack-page-body menu-scroll">
      {featuredPack !== null && (
        <div className="modpack-featured">
          <div className="modpack-featured-head">
            <Star size={14} aria-hidden="true" />
            {t("play.featuredPack")}
          </div>
          <p className="add-instance-text">
            {t("modpackBrowser.featuredDesc1") + featuredName(featuredPack) + t("modpackBrowser.featuredDesc2")}
            {!featuredEnabled && t("modpackBrowser.featuredOff")}
          </p>
          <button type="button" className="btn btn-sm btn-primary" onClick={() => onOpenFeatured(featuredPack.id)}>
            {featuredEnabled ? t("modpackBrowser.openFeatured") : t("modpackBrowser.enableAndOpen")}
          </button>
        </div>
      )}
      {page.body !== null && <MarkdownView>{page.body}</MarkdownView>}
    </div>
  );

  return (
    <BrowseDetail
      hit={hit}
      onBack={onBack}
      accentStyle={accent}
      badge={<SourceBadge source={hit.source} />}
      subtitle={t("modpackBrowser.byAuthor", { author: hit.author ?? "", downloads, count: hit.downloads ?? 0 })}
      onExternal={url !== null ? () => void api.openExternal(url).catch(() => undefined) : undefined}
      externalTitle={t("modpackBrowser.openPage")}
      actions={actions}
      error={page.error}
      showVersions={showVersions}
      body={body}
      versions={
        <VersionList
          instanceId={detailInstanceId ?? ""}
          projectId={hit.project_id}
          source={source}
          versions={page.loadingVersions ? null : (versions ?? [])}
          busy={installing ? "__install__" : null}
          onPick={onInstall}
          actionLabel={t("mods.install")}
          latestBadge
        />
      }
      padded={false}
    />
  );
}
