// The browse panel's header: the screen's switch, the search field with its spinner, the filter
// button with its count, and the upload button.
import { Search, SlidersHorizontal, Upload } from "lucide-react";
import type { ReactNode } from "react";
import { formatNumber, useLocale, useT } from "../../i18n";
import { Spinner } from "./spinner";
import type { BrowseFilters } from "./use_browse_filters";

export interface BrowseHeaderProps {
  leading: ReactNode;
  placeholder: string;
  query: string;
  autoFocus: boolean;
  onQueryChange: (query: string) => void;
  /** A page is being fetched. */
  busy: boolean;
  filters: BrowseFilters;
  onUpload?: () => void;
}

export function BrowseHeader({ leading, placeholder, query, autoFocus, onQueryChange, busy, filters, onUpload }: BrowseHeaderProps) {
  const t = useT();
  const locale = useLocale();
  const filterHighlighted = filters.sidebarOpen || filters.activeCount > 0;
  return (
    <div className="browse-header">
      {leading}
      <label className="browse-search">
        <Search size={15} className="browse-search-icon" aria-hidden="true" />
        <input
          type="search"
          className="text-input browse-search-input"
          placeholder={placeholder}
          aria-label={placeholder}
          value={query}
          autoFocus={autoFocus}
          onChange={(event) => onQueryChange(event.target.value)}
        />
        {busy && <Spinner size={14} />}
      </label>
      <button
        type="button"
        className={filterHighlighted ? "icon-btn browse-filter-button on" : "icon-btn browse-filter-button"}
        title={t("mods.filter.button")}
        aria-label={t("mods.filter.button")}
        aria-pressed={filters.sidebarOpen}
        onClick={() => filters.setSidebarOpen(!filters.sidebarOpen)}
      >
        <SlidersHorizontal size={15} aria-hidden="true" />
        {filters.activeCount > 0 && <span className="browse-filter-badge">{formatNumber(filters.activeCount, locale)}</span>}
      </button>
      {onUpload && (
        <button
          type="button"
          className="icon-btn"
          title={t("addInstance.uploadInstead")}
          aria-label={t("addInstance.uploadInstead")}
          onClick={onUpload}
        >
          <Upload size={15} aria-hidden="true" />
        </button>
      )}
    </div>
  );
}
