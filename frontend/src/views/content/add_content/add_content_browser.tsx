// The dialog in which the user finds mods, resource packs and shaders on Modrinth or CurseForge
// for one instance. Opened without a project it searches, with a page per result; opened on one
// project it shows only that project's page. Compatibility is decided by the back end from the
// filters sent with every call.
import { Box, Image, Sparkles, X } from "lucide-react";
import { useCallback, useId, useState } from "react";
import { contentFilterOptions, installContent, searchContent } from "../../../api/content";
import type { Instance } from "../../../api/types";
import {
  BrowseHitRow,
  BrowsePanel,
  hitKey,
  isCancelled,
  runWithDownloadToast,
  SourceBadge,
  sourceAccentStyle,
  useBrowseFilters,
  type BrowseHit,
} from "../../../components/browse";
import { FrameDialog } from "../../../components/frame_dialog";
import { toast } from "../../../components/toasts";
import { BackButton, SegmentedControl, useDelayedClose, type SegmentOption } from "../../../components/widgets";
import { useT } from "../../../i18n";
import { failureText } from "../../../api/failure_text";
import {
  compatNote,
  installedToastText,
  readInstallAnswer,
  sourceName,
  startSource,
  startType,
  typeLabelKeys,
  type ContentSource,
  type InstalledItem,
} from "./browser_rules";
import { ContentDetail } from "./content_detail";
import { isInstalled, type InstalledMaps, type ProjectType } from "./installed_maps";
import { useLightTheme } from "./use_light_theme";
import "./add_content.css";

export interface AddContentBrowserProps {
  instance: Instance;
  /** The starting type when no initial project decides it; null for mods. */
  initialType: ProjectType | null;
  installed: InstalledMaps;
  /** Runs once, after the exit animation. */
  onClose(): void;
  /** After every successful install or uninstall: the opener reloads its maps. */
  onContentChanged(): void;
  /** Opens on this project alone; back and Escape then close the dialog. */
  initial?: BrowseHit | null;
  initialSource?: ContentSource | null;
  /** Offered on projects the locked modpack owns. */
  onUnlock?: () => void;
  onInstalled?: (item: InstalledItem) => void;
  onUninstalled?: (path: string) => void;
}

const typeSymbols: Record<ProjectType, typeof Box> = { mod: Box, resourcepack: Image, shader: Sparkles };

export function AddContentBrowser({
  instance,
  initialType,
  installed,
  onClose,
  onContentChanged,
  initial = null,
  initialSource = null,
  onUnlock,
  onInstalled,
  onUninstalled,
}: AddContentBrowserProps) {
  const t = useT();
  const titleId = useId();
  const light = useLightTheme();
  const { closing, close } = useDelayedClose(onClose);
  const single = initial !== null;
  const instanceId = instance.id;
  const mc = typeof instance.minecraft_version === "string" ? instance.minecraft_version : "";

  const [type, setType] = useState<ProjectType>(() => startType(initial, initialType));
  const [source, setSource] = useState<ContentSource>(() => startSource(initial, initialSource));
  const [query, setQuery] = useState("");
  const [detail, setDetail] = useState<BrowseHit | null>(initial);

  // A new cache key (source or type) puts the filters back to the default set.
  const filters = useBrowseFilters(() => contentFilterOptions(instanceId, type, source), `${instanceId}:${type}:${source}`);
  const current = filters.filters;
  const fetchPage = useCallback(
    (text: string, offset: number) => searchContent(instanceId, text, type, source, offset, current),
    [instanceId, type, source, current],
  );

  const installedItem = (item: InstalledItem) => {
    onInstalled?.(item);
    onContentChanged();
  };
  const uninstalledPath = (path: string) => {
    onUninstalled?.(path);
    onContentChanged();
  };

  const quickInstall = async (hit: BrowseHit): Promise<boolean> => {
    try {
      const answer = await runWithDownloadToast(hit.title, (operationId) =>
        installContent(instanceId, hit.project_id, type, hit.source, current, operationId),
      );
      const outcome = readInstallAnswer(answer, hit.title);
      toast(installedToastText(outcome, t), "success");
      installedItem(outcome.item);
      return true;
    } catch (failure) {
      if (!isCancelled(failure)) toast(failureText(failure), "error");
      return false;
    }
  };

  const back = single ? close : () => setDetail(null);
  const shownSource = detail?.source ?? source;
  const accentStyle = sourceAccentStyle(shownSource, light);
  const wide = !single && filters.sidebarOpen;

  const sourceOptions: SegmentOption<ContentSource>[] = [
    { id: "modrinth", label: t("mods.modrinth") },
    { id: "curseforge", label: t("mods.curseforge") },
  ];
  const typeOptions: SegmentOption<ProjectType>[] = (Object.keys(typeSymbols) as ProjectType[]).map((id) => {
    const Glyph = typeSymbols[id];
    return { id, label: t(typeLabelKeys[id]), icon: <Glyph size={14} aria-hidden="true" /> };
  });
  const sourceText = sourceName(source, t);

  return (
    <FrameDialog
      closing={closing}
      onDismiss={close}
      onEscape={detail !== null ? back : close}
      labelledBy={titleId}
      width={wide ? "min(1080px, 96vw)" : 820}
    >
      <div className="add-content" style={accentStyle} data-source={shownSource}>
        <div className="dialog-head add-content-head">
          {detail !== null && <BackButton onClick={back} title={t("common.back")} />}
          <h2 id={titleId} className="dialog-title add-content-title">
            {detail !== null ? detail.title : t("mods.addContent")}
          </h2>
          {detail !== null ? (
            <SourceBadge source={detail.source} />
          ) : (
            <SegmentedControl size="sm" value={source} onChange={setSource} options={sourceOptions} />
          )}
          <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={close}>
            <X size={16} aria-hidden="true" />
          </button>
        </div>
        <div className="add-content-body">
          {!single && (
            <BrowsePanel
              source={source}
              query={query}
              onQueryChange={setQuery}
              placeholder={t("addContent.searchPlaceholder", { source: sourceText, type: t(typeLabelKeys[type]).toLowerCase() })}
              leading={<SegmentedControl size="sm" value={type} onChange={setType} options={typeOptions} />}
              filters={filters}
              fetchPage={fetchPage}
              resetKey={`${type}:${source}`}
              scrollKey={`${type}:${source}`}
              renderRow={(hit, open) => (
                <BrowseHitRow hit={hit} installed={isInstalled(installed, hitKey(hit))} onOpen={open} onQuickInstall={quickInstall} />
              )}
              onOpen={setDetail}
              emptyText={t("addContent.noResults")}
              startText={t("addContent.startTyping", { source: sourceText })}
              accentStyle={accentStyle}
              footer={compatNote(current, type, mc, instance.loader, t)}
              hidden={detail !== null}
              autoFocus
            />
          )}
          {detail !== null && (
            <ContentDetail
              key={hitKey(detail)}
              instanceId={instanceId}
              hit={detail}
              projectType={type}
              filters={current}
              filterKey={filters.filterKey}
              maps={installed}
              accentStyle={accentStyle}
              onInstalled={installedItem}
              onUninstalled={uninstalledPath}
              onUnlock={onUnlock}
            />
          )}
        </div>
      </div>
    </FrameDialog>
  );
}
