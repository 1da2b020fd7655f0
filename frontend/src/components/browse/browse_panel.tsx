// The search field, the filter column and the endlessly scrolling results of one platform search.
// A filter change starts a new search through the search key; while hidden (a detail shown in its
// place) the panel draws nothing but keeps its results, filters and scroll positions.
import { Search, SlidersHorizontal, Upload } from "lucide-react";
import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode, type UIEvent } from "react";
import { formatNumber, useLocale, useT } from "../../i18n";
import { PlainFailure } from "../plain_failure";
import { FilterSidebar } from "./filter_sidebar";
import { Spinner } from "./spinner";
import type { BrowseFilters } from "./use_browse_filters";
import { usePagedSearch } from "./use_paged_search";
import { hitKey, type PageFetcher, type BrowseHit } from "./types";
import "./browse.css";

export interface BrowsePanelProps {
  source: string;
  query: string;
  onQueryChange: (query: string) => void;
  placeholder: string;
  /** Left of the search field: the screen's type or source switch. */
  leading?: ReactNode;
  /** The result of `useBrowseFilters`. */
  filters: BrowseFilters;
  /** Takes the query and an offset; the caller closes over the current filters. */
  fetchPage: PageFetcher;
  /** A new value starts a new search (with the filters, which count on their own). */
  resetKey: string;
  enabled?: boolean;
  /** Draws one result; `open` shows its detail. */
  renderRow: (hit: BrowseHit, open: () => void) => ReactNode;
  onOpen: (hit: BrowseHit) => void;
  /** Shown when a query found nothing. */
  emptyText: string;
  /** Shown when the empty query found nothing. */
  startText: string;
  /** The accent tokens of the source (see `sourceAccentStyle`). */
  accentStyle?: CSSProperties;
  /** Adds the upload button after the filter button. */
  onUpload?: () => void;
  footer?: ReactNode;
  /** Drawn in place of the filter column. */
  sidebar?: ReactNode;
  /** Drawn above the results. */
  above?: ReactNode;
  /** Drawn in place of the whole results area. */
  instead?: ReactNode;
  /** Base of the key under which the scroll position is remembered, per query. */
  scrollKey?: string;
  hidden?: boolean;
  /** Off inside another layout. */
  padded?: boolean;
  autoFocus?: boolean;
}

export function BrowsePanel({
  source,
  query,
  onQueryChange,
  placeholder,
  leading,
  filters,
  fetchPage,
  resetKey,
  enabled = true,
  renderRow,
  onOpen,
  emptyText,
  startText,
  accentStyle,
  onUpload,
  footer,
  sidebar,
  above,
  instead,
  scrollKey = "",
  hidden = false,
  padded = true,
  autoFocus = false,
}: BrowsePanelProps) {
  const t = useT();
  const locale = useLocale();
  const search = usePagedSearch(fetchPage, query, `${resetKey}:${filters.filterKey}`, { enabled });
  const list = useRef<HTMLDivElement | null>(null);
  const positions = useRef(new Map<string, number>());
  const memoryKey = `${scrollKey}:${query}`;
  // Once hidden, every later showing replays the entry animation.
  const [wasHidden, setWasHidden] = useState(false);
  if (hidden && !wasHidden) setWasHidden(true);

  const busy = search.loading || search.loadingMore;
  useLayoutEffect(() => {
    if (hidden || search.loading || !list.current) return;
    list.current.scrollTop = positions.current.get(memoryKey) ?? 0;
  }, [hidden, memoryKey, search.loading]);

  if (hidden) return null;

  const onScroll = (event: UIEvent<HTMLDivElement>) => {
    positions.current.set(memoryKey, event.currentTarget.scrollTop);
    search.onScroll(event);
  };
  const filterHighlighted = filters.sidebarOpen || filters.activeCount > 0;

  let results: ReactNode;
  if (instead !== undefined && instead !== null) results = instead;
  else
    results = (
      <div ref={list} className="browse-results menu-scroll" onScroll={onScroll}>
        {search.error && (
          <div className="browse-error" role="alert">
            <PlainFailure text={search.error} />
          </div>
        )}
        {above}
        {search.loading ? (
          <div className="browse-results-state">
            <Spinner size={20} />
          </div>
        ) : search.hits.length === 0 ? (
          // A failed load shows its error and a retry, never a loading text beside them.
          above ? null : search.error ? (
            <div className="browse-results-state">
              <button type="button" className="btn btn-secondary btn-sm" onClick={search.retry}>
                {t("browse.retry")}
              </button>
            </div>
          ) : (
            <div className="browse-results-state text-muted">{query !== "" ? emptyText : startText}</div>
          )
        ) : (
          <>
            {search.hits.map((hit) => (
              <div key={hitKey(hit)} className="browse-row">
                {renderRow(hit, () => onOpen(hit))}
              </div>
            ))}
            {search.loadingMore && (
              <div className="browse-results-state">
                <Spinner />
              </div>
            )}
            {!search.hasMore && <div className="browse-end text-muted">{t("addContent.endOfResults")}</div>}
          </>
        )}
      </div>
    );

  return (
    <div
      className={`browse-panel${padded ? " padded" : ""}${wasHidden ? " swap-in-back" : ""}`}
      style={accentStyle}
      data-source={source}
    >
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
      <div className="browse-body">
        {sidebar ?? (
          <FilterSidebar
            open={filters.sidebarOpen}
            source={source}
            options={filters.options}
            loading={filters.optionsLoading}
            filters={filters.filters}
            onChange={filters.setFilters}
            accentStyle={accentStyle}
          />
        )}
        {results}
      </div>
      {footer && <div className="browse-footer text-muted">{footer}</div>}
    </div>
  );
}
