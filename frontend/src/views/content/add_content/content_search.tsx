// The add-content browser's search: the type switch, the query and its filters, a row per project
// with its quick install, and the compatibility note under the results.
import { Box, Image, Sparkles } from "lucide-react";
import { useCallback, type CSSProperties } from "react";
import { installContent, searchContent } from "../../../api/content";
import { failureText } from "../../../api/failure_text";
import type { Instance } from "../../../api/types";
import {
  BrowseHitRow,
  BrowsePanel,
  hitKey,
  isCancelled,
  runWithDownloadToast,
  type BrowseFilters,
  type BrowseHit,
} from "../../../components/browse";
import { toast } from "../../../components/toasts";
import { SegmentedControl, type SegmentOption } from "../../../components/widgets";
import { useT } from "../../../i18n";
import {
  compatNote,
  installedToastText,
  readInstallAnswer,
  sourceName,
  typeLabelKeys,
  type ContentSource,
  type InstalledItem,
} from "./browser_rules";
import { isInstalled, type InstalledMaps, type ProjectType } from "./installed_maps";

const typeSymbols: Record<ProjectType, typeof Box> = { mod: Box, resourcepack: Image, shader: Sparkles };

export interface ContentSearchProps {
  instance: Instance;
  type: ProjectType;
  onType: (type: ProjectType) => void;
  source: ContentSource;
  query: string;
  onQuery: (query: string) => void;
  filters: BrowseFilters;
  installed: InstalledMaps;
  accentStyle?: CSSProperties;
  /** A project's page is shown over the results. */
  hidden: boolean;
  onOpen: (hit: BrowseHit) => void;
  onInstalled: (item: InstalledItem) => void;
}

export function ContentSearch({ instance, type, onType, source, query, onQuery, filters, installed, accentStyle, hidden, onOpen, onInstalled }: ContentSearchProps) {
  const t = useT();
  const instanceId = instance.id;
  const mc = typeof instance.minecraft_version === "string" ? instance.minecraft_version : "";
  const current = filters.filters;
  const fetchPage = useCallback(
    (text: string, offset: number) => searchContent(instanceId, text, type, source, offset, current),
    [instanceId, type, source, current],
  );

  const quickInstall = async (hit: BrowseHit): Promise<boolean> => {
    try {
      const answer = await runWithDownloadToast(hit.title, (operationId) =>
        installContent(instanceId, hit.project_id, type, hit.source, current, operationId),
      );
      const outcome = readInstallAnswer(answer, hit.title);
      toast(installedToastText(outcome, t), "success");
      onInstalled(outcome.item);
      return true;
    } catch (failure) {
      if (!isCancelled(failure)) toast(failureText(failure), "error");
      return false;
    }
  };

  const typeOptions: SegmentOption<ProjectType>[] = (Object.keys(typeSymbols) as ProjectType[]).map((id) => {
    const Glyph = typeSymbols[id];
    return { id, label: t(typeLabelKeys[id]), icon: <Glyph size={14} aria-hidden="true" /> };
  });
  const sourceText = sourceName(source, t);

  return (
    <BrowsePanel
      source={source}
      query={query}
      onQueryChange={onQuery}
      placeholder={t("addContent.searchPlaceholder", { source: sourceText, type: t(typeLabelKeys[type]).toLowerCase() })}
      leading={<SegmentedControl size="sm" value={type} onChange={onType} options={typeOptions} />}
      filters={filters}
      fetchPage={fetchPage}
      resetKey={`${type}:${source}`}
      scrollKey={`${type}:${source}`}
      renderRow={(hit, open) => (
        <BrowseHitRow hit={hit} installed={isInstalled(installed, hitKey(hit))} onOpen={open} onQuickInstall={quickInstall} />
      )}
      onOpen={onOpen}
      emptyText={t("addContent.noResults")}
      startText={t("addContent.startTyping", { source: sourceText })}
      accentStyle={accentStyle}
      footer={compatNote(current, type, mc, instance.loader, t)}
      hidden={hidden}
      autoFocus
    />
  );
}
