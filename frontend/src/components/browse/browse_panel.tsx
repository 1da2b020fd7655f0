// The search field, the filter column and the endlessly scrolling results of one platform search.
// A filter change starts a new search through the search key; while hidden (a detail shown in its
// place) the panel draws nothing but keeps its results, filters and scroll positions.
import { useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode, type UIEvent } from "react";
import { BrowseHeader } from "./browse_header";
import { BrowseResults } from "./browse_results";
import { FilterSidebar } from "./filter_sidebar";
import type { BrowseFilters } from "./use_browse_filters";
import { usePagedSearch } from "./use_paged_search";
import type { PageFetcher, BrowseHit } from "./types";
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

  return (
    <div
      className={`browse-panel${padded ? " padded" : ""}${wasHidden ? " swap-in-back" : ""}`}
      style={accentStyle}
      data-source={source}
    >
      <BrowseHeader
        leading={leading}
        placeholder={placeholder}
        query={query}
        autoFocus={autoFocus}
        onQueryChange={onQueryChange}
        busy={busy}
        filters={filters}
        onUpload={onUpload}
      />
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
        {instead !== undefined && instead !== null ? (
          instead
        ) : (
          <BrowseResults
            listRef={list}
            onScroll={onScroll}
            search={search}
            above={above}
            query={query}
            emptyText={emptyText}
            startText={startText}
            renderRow={renderRow}
            onOpen={onOpen}
          />
        )}
      </div>
      {footer && <div className="browse-footer text-muted">{footer}</div>}
    </div>
  );
}
