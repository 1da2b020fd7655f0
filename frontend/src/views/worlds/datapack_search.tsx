// The datapacks dialog's search of Modrinth or CurseForge: the source switch, the query and its
// filters, and a row per project, marked when the world has it installed.
import { useCallback, type CSSProperties } from "react";
import { searchContent } from "../../api/content";
import { sourceLabel } from "../../api/links";
import { BrowseHitRow, BrowsePanel, hitKey, type BrowseFilters, type BrowseHit } from "../../components/browse";
import { SegmentedControl, type SegmentOption } from "../../components/widgets";
import { useT } from "../../i18n";

export type DatapackSource = "modrinth" | "curseforge";

export interface DatapackSearchProps {
  instanceId: string;
  source: DatapackSource;
  onSource: (source: DatapackSource) => void;
  query: string;
  onQuery: (query: string) => void;
  filters: BrowseFilters;
  /** The browse tab is shown: the search runs only then. */
  browsing: boolean;
  hidden: boolean;
  installedKeys: ReadonlySet<string>;
  accentStyle?: CSSProperties;
  onOpen: (hit: BrowseHit) => void;
}

export function DatapackSearch({ instanceId, source, onSource, query, onQuery, filters, browsing, hidden, installedKeys, accentStyle, onOpen }: DatapackSearchProps) {
  const t = useT();
  const current = filters.filters;
  const fetchPage = useCallback(
    (text: string, offset: number) => searchContent(instanceId, text, "datapack", source, offset, current),
    [instanceId, source, current],
  );
  const sourceText = sourceLabel(source);
  const sourceOptions: SegmentOption<DatapackSource>[] = [
    { id: "modrinth", label: t("mods.modrinth") },
    { id: "curseforge", label: t("mods.curseforge") },
  ];
  return (
    <BrowsePanel
      source={source}
      query={query}
      onQueryChange={onQuery}
      placeholder={t("datapacks.searchPlaceholder", { source: sourceText })}
      leading={<SegmentedControl size="sm" value={source} onChange={onSource} options={sourceOptions} />}
      filters={filters}
      fetchPage={fetchPage}
      resetKey={source}
      scrollKey={source}
      enabled={browsing}
      renderRow={(hit, open) => <BrowseHitRow hit={hit} installed={installedKeys.has(hitKey(hit))} showSource onOpen={open} />}
      onOpen={onOpen}
      emptyText={t("datapacks.noResults")}
      startText={t("addContent.startTyping", { source: sourceText })}
      accentStyle={accentStyle}
      hidden={hidden}
    />
  );
}
