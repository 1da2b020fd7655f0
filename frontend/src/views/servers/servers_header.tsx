// The screen's title line, search, reach filter, starred toggle, refresh and "Add server".
import { Plus, RefreshCw, Star } from "lucide-react";
import { SearchField, SegmentedControl } from "../../components/widgets";
import { useT } from "../../i18n";
import type { ReachFilter, ServerFilters } from "./server_rules";

export interface ServersHeaderProps {
  embedded: boolean;
  /** Null before the first answer. */
  count: number | null;
  filters: ServerFilters;
  /** The starred toggle is offered only while some server is starred. */
  anyStarred: boolean;
  onFilters: (change: Partial<ServerFilters>) => void;
  onRefresh: () => void;
  onAdd: () => void;
}

export function ServersHeader({ embedded, count, filters, anyStarred, onFilters, onRefresh, onAdd }: ServersHeaderProps) {
  const t = useT();
  return (
    <header className="servers-head">
      {!embedded && (
        <div className="servers-head-title">
          <h1 className="servers-title">{t("servers.title")}</h1>
          <span className="servers-subtitle text-muted">{count === null ? t("common.loading") : t("servers.count", { count })}</span>
        </div>
      )}
      <div className="servers-head-actions">
        <SearchField
          className="servers-search"
          value={filters.search}
          onChange={(search) => onFilters({ search })}
          label={t("servers.searchPlaceholder")}
        />
        <SegmentedControl<ReachFilter>
          size="sm"
          value={filters.reach}
          onChange={(reach) => onFilters({ reach })}
          options={[
            { id: "all", label: t("servers.all") },
            { id: "online", label: t("servers.online") },
          ]}
        />
        {anyStarred && (
          <button
            type="button"
            className={filters.starredOnly ? "btn btn-sm btn-secondary active" : "btn btn-sm btn-secondary"}
            aria-pressed={filters.starredOnly}
            onClick={() => onFilters({ starredOnly: !filters.starredOnly })}
          >
            <Star size={14} fill={filters.starredOnly ? "currentColor" : "none"} aria-hidden="true" />
            {t("servers.starred")}
          </button>
        )}
        <button type="button" className="icon-btn" title={t("servers.refreshStatus")} aria-label={t("servers.refreshStatus")} onClick={onRefresh}>
          <RefreshCw size={15} aria-hidden="true" />
        </button>
        <button type="button" className="btn btn-sm btn-primary" onClick={onAdd}>
          <Plus size={14} aria-hidden="true" />
          {t("servers.addServer")}
        </button>
      </div>
    </header>
  );
}
