// The browse panel's results: the hits, and the loading, empty, failed and end states around them.
import type { ReactNode, Ref, UIEvent } from "react";
import { useT } from "../../i18n";
import { PlainFailure } from "../plain_failure";
import { Spinner } from "./spinner";
import { hitKey, type BrowseHit } from "./types";
import type { PagedSearch } from "./use_paged_search";

export interface BrowseResultsProps {
  listRef: Ref<HTMLDivElement>;
  onScroll: (event: UIEvent<HTMLDivElement>) => void;
  search: PagedSearch;
  above: ReactNode;
  query: string;
  emptyText: string;
  startText: string;
  renderRow: (hit: BrowseHit, open: () => void) => ReactNode;
  onOpen: (hit: BrowseHit) => void;
}

export function BrowseResults({ listRef, onScroll, search, above, query, emptyText, startText, renderRow, onOpen }: BrowseResultsProps) {
  const t = useT();
  return (
    <div ref={listRef} className="browse-results menu-scroll" onScroll={onScroll}>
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
}
