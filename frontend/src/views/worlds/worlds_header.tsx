// The screen's title line, search, game-mode filter, starred toggle, backups and refresh.
import { Archive, RefreshCw, Star } from "lucide-react";
import { SearchField, SegmentedControl, type SegmentOption } from "../../components/widgets";
import { useT } from "../../i18n";
import { modeFilterKey, modeFilters, type ModeFilter } from "./world_rules";

export interface WorldsHeaderProps {
  embedded: boolean;
  /** Null before the first answer. */
  count: number | null;
  loading: boolean;
  search: string;
  onSearch: (text: string) => void;
  mode: ModeFilter;
  onMode: (mode: ModeFilter) => void;
  /** Null hides the toggle: no world is starred. */
  starredOnly: boolean | null;
  onStarredOnly: (on: boolean) => void;
  onBackups: () => void;
  onRefresh: () => void;
}

export function WorldsHeader(props: WorldsHeaderProps) {
  const { embedded, count, loading, starredOnly } = props;
  const t = useT();
  const modeOptions: SegmentOption<ModeFilter>[] = [
    { id: "all", label: t("worlds.all") },
    ...modeFilters.map((id) => ({ id, label: t(modeFilterKey(id)) })),
  ];
  return (
    <header className="worlds-head">
      {!embedded && (
        <div className="worlds-head-title">
          <h1 className="worlds-title">{t("worlds.title")}</h1>
          <span className="worlds-subtitle text-muted">{count === null ? t("common.loading") : t("worlds.count", { count })}</span>
        </div>
      )}
      <div className="worlds-head-bar">
        <SearchField className="worlds-search" value={props.search} onChange={props.onSearch} label={t("worlds.searchPlaceholder")} />
        <SegmentedControl size="sm" value={props.mode} onChange={props.onMode} options={modeOptions} />
        {starredOnly !== null && (
          <button
            type="button"
            className={starredOnly ? "btn btn-sm btn-secondary active" : "btn btn-sm btn-secondary"}
            aria-pressed={starredOnly}
            onClick={() => props.onStarredOnly(!starredOnly)}
          >
            <Star size={14} fill={starredOnly ? "currentColor" : "none"} aria-hidden="true" />
            {t("worlds.starred")}
          </button>
        )}
        <button type="button" className="btn btn-sm btn-secondary" onClick={props.onBackups}>
          <Archive size={14} aria-hidden="true" />
          {t("worlds.backups")}
        </button>
        <button type="button" className="icon-btn" title={t("common.refresh")} aria-label={t("common.refresh")} onClick={props.onRefresh}>
          <RefreshCw size={15} className={loading ? "spin" : undefined} aria-hidden="true" />
        </button>
      </div>
    </header>
  );
}
