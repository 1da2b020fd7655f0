// The schematics screen's title block and its one line of search, source tabs and buttons.
import { FolderOpen, Plus, RefreshCw } from "lucide-react";
import { SearchField, SegmentedControl, type SegmentOption } from "../../components/widgets";
import { formatNumber, useLocale, useT } from "../../i18n";
import type { SourceTab } from "./screen_rules";

export interface SchematicsHeaderProps {
  embedded: boolean;
  /** Null before the first answer. */
  count: number | null;
  loading: boolean;
  search: string;
  onSearch(text: string): void;
  tabs: readonly SourceTab[];
  source: string;
  onSource(id: string): void;
  onAdd(): void;
  onFolder(): void;
  onRefresh(): void;
}

export function SchematicsHeader(props: SchematicsHeaderProps) {
  const { embedded, count, loading, tabs } = props;
  const t = useT();
  const locale = useLocale();
  const options: SegmentOption<string>[] = tabs.map((tab) => ({
    id: tab.id,
    label: (
      <>
        {tab.label} <span className="schematics-tab-count">{formatNumber(tab.count, locale)}</span>
      </>
    ),
  }));
  return (
    <header className="schematics-head">
      {!embedded && (
        <div className="schematics-head-title">
          <h1 className="schematics-title">{t("schematics.heroTitle")}</h1>
          <span className="schematics-subtitle text-muted">{count === null ? t("common.loading") : t("schematics.installed", { count })}</span>
        </div>
      )}
      <div className="schematics-toolbar">
        <SearchField className="schematics-search" value={props.search} onChange={props.onSearch} label={t("schematics.searchInstalled")} />
        <SegmentedControl size="sm" value={props.source} onChange={props.onSource} options={options} />
        <button type="button" className="btn btn-sm btn-primary" onClick={props.onAdd}>
          <Plus size={14} aria-hidden="true" />
          {t("schematics.addSchematics")}
        </button>
        <button type="button" className="btn btn-sm btn-secondary" onClick={props.onFolder}>
          <FolderOpen size={14} aria-hidden="true" />
          {t("schematics.folder")}
        </button>
        <button type="button" className="icon-btn" title={t("common.refresh")} aria-label={t("common.refresh")} onClick={props.onRefresh}>
          <RefreshCw size={15} className={loading ? "spin" : undefined} aria-hidden="true" />
        </button>
      </div>
    </header>
  );
}
