// An endlessly scrolling search: a debounced first page whenever the query or the reset key
// changes, then one more page at a time as the list nears its end. Each first page starts a new
// generation; answers of an older generation are dropped.
import { useCallback, useEffect, useRef, useState, type UIEvent } from "react";
import { isDesktopShell } from "../../api/shell";
import { hitKey, type PageAnswer, type PageFetcher, type BrowseHit } from "./types";

export const pageSize = 20;
export const searchDebounce = 250;
/** A next page is fetched once the list is scrolled to less than this above its bottom. */
export const nextPageMargin = 240;

export interface PagedSearchOptions {
  debounce?: number;
  enabled?: boolean;
}

export interface PagedSearch {
  hits: BrowseHit[];
  loading: boolean;
  loadingMore: boolean;
  hasMore: boolean;
  error: string | null;
  onScroll: (event: UIEvent<HTMLElement>) => void;
  /** Asks for the first page again after a failure. */
  retry: () => void;
}

function readPage(answer: PageAnswer | null | undefined): { hits: BrowseHit[]; hasMore: boolean } {
  if (Array.isArray(answer)) return { hits: answer, hasMore: answer.length >= pageSize };
  if (answer && typeof answer === "object" && Array.isArray(answer.hits))
    return { hits: answer.hits, hasMore: answer.hasMore === true };
  return { hits: [], hasMore: false };
}

/** The hits of `page` whose key is not among `held` (nor earlier in `page`). */
function newHits(held: readonly BrowseHit[], page: readonly BrowseHit[]): BrowseHit[] {
  const seen = new Set(held.map(hitKey));
  return page.filter((hit) => {
    const key = hitKey(hit);
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
}

const failureText = (failure: unknown) => (failure instanceof Error ? failure.message : String(failure));

interface Results {
  hits: BrowseHit[];
  loading: boolean;
  loadingMore: boolean;
  hasMore: boolean;
  error: string | null;
}

const idle: Results = { hits: [], loading: false, loadingMore: false, hasMore: true, error: null };

export function usePagedSearch(
  fetchPage: PageFetcher,
  query: string,
  resetKey: string,
  { debounce = searchDebounce, enabled = true }: PagedSearchOptions = {},
): PagedSearch {
  const [results, setResults] = useState<Results>(idle);
  const [attempt, setAttempt] = useState(0);
  const fetchRef = useRef(fetchPage);
  fetchRef.current = fetchPage;
  const generation = useRef(0);
  // Read by the scroll handler, which must see the latest values without waiting for a render.
  const live = useRef<Results & { query: string; nextInFlight: boolean }>({ ...idle, query, nextInFlight: false });

  const update = useCallback((change: Partial<Results>) => {
    Object.assign(live.current, change);
    setResults((current) => ({ ...current, ...change }));
  }, []);

  useEffect(() => {
    const mine = ++generation.current;
    live.current.nextInFlight = false;
    live.current.query = query;
    if (!enabled || !isDesktopShell()) {
      update({ loading: false, loadingMore: false });
      return;
    }
    update({ hits: [], hasMore: true, error: null, loading: true, loadingMore: false });
    const timer = setTimeout(() => {
      fetchRef
        .current(query, 0)
        .then((answer) => {
          if (generation.current !== mine) return;
          const page = readPage(answer);
          update({ hits: newHits([], page.hits), hasMore: page.hasMore, loading: false });
        })
        .catch((failure: unknown) => {
          if (generation.current !== mine) return;
          update({ error: failureText(failure), loading: false });
        });
    }, debounce);
    return () => clearTimeout(timer);
  }, [query, resetKey, enabled, debounce, update, attempt]);

  const onScroll = useCallback(
    (event: UIEvent<HTMLElement>) => {
      const list = event.currentTarget;
      if (list.scrollHeight - list.scrollTop - list.clientHeight >= nextPageMargin) return;
      const state = live.current;
      if (!state.hasMore || state.loading || state.loadingMore || state.nextInFlight) return;
      const mine = generation.current;
      state.nextInFlight = true;
      update({ loadingMore: true });
      fetchRef
        .current(state.query, state.hits.length)
        .then((answer) => {
          if (generation.current !== mine) return;
          const page = readPage(answer);
          update({ hits: [...live.current.hits, ...newHits(live.current.hits, page.hits)], hasMore: page.hasMore });
        })
        // A failed next page is silent: scrolling again retries it.
        .catch(() => undefined)
        .finally(() => {
          if (generation.current !== mine) return;
          live.current.nextInFlight = false;
          update({ loadingMore: false });
        });
    },
    [update],
  );

  const retry = useCallback(() => setAttempt((count) => count + 1), []);
  return { ...results, onScroll, retry };
}
