// The filter state of a browse panel and the options its source offers. Options are loaded once
// per cache key for the page's whole life; a new cache key (another source, type or instance)
// puts the filters back to the default set.
import { useEffect, useMemo, useRef, useState } from "react";
import type { FilterCategory, FilterOptions } from "../../api/commands.generated";
import { defaultContentFilters, type ContentFilters } from "../../api/content_filters";
import { activeFilterCount, filterKey } from "./filter_rules";
import type { FilterChoice, OfferedFilters } from "./types";

export type OptionsLoader = () => Promise<FilterOptions>;

export interface BrowseFilters {
  filters: ContentFilters;
  setFilters: (filters: ContentFilters) => void;
  /** Absent while loading and after a failed load. */
  options: OfferedFilters | null;
  sidebarOpen: boolean;
  setSidebarOpen: (open: boolean) => void;
  optionsLoading: boolean;
  activeCount: number;
  filterKey: string;
}

// Page-lifetime caches: the answers by cache key, and the loads still under way, so that two
// panels on the same key share one call.
const loadedOptions = new Map<string, OfferedFilters>();
const pendingOptions = new Map<string, Promise<OfferedFilters | null>>();

const choices = (list: readonly FilterCategory[]): FilterChoice[] => list.map(({ id, name }) => ({ id, name: name || id }));

/** The answer of an options command; a category or licence without a name is named by its id. */
export function readFilterOptions(answer: FilterOptions): OfferedFilters {
  return {
    categories: choices(answer.categories),
    gameVersions: answer.gameVersions,
    loaders: answer.loaders,
    licenses: choices(answer.licenses),
    sorts: answer.sorts,
    supportsEnvironment: answer.supportsEnvironment,
    supportsAdvancedFacets: answer.supportsAdvancedFacets,
  };
}

function loadOptions(cacheKey: string, loader: OptionsLoader): Promise<OfferedFilters | null> {
  const pending = pendingOptions.get(cacheKey);
  if (pending) return pending;
  const load = Promise.resolve()
    .then(loader)
    .then((answer) => {
      const options = readFilterOptions(answer);
      loadedOptions.set(cacheKey, options);
      return options;
    })
    // A failed load leaves the options absent; the next panel on this key tries again.
    .catch(() => null)
    .finally(() => pendingOptions.delete(cacheKey));
  pendingOptions.set(cacheKey, load);
  return load;
}

export function useBrowseFilters(loader: OptionsLoader, cacheKey: string): BrowseFilters {
  const [state, setState] = useState(() => ({ cacheKey, filters: defaultContentFilters() }));
  // A new key resets within this render, so no search ever runs with the old key's filters.
  let filters = state.filters;
  if (state.cacheKey !== cacheKey) {
    filters = defaultContentFilters();
    setState({ cacheKey, filters });
  }
  const [sidebarOpen, setSidebarOpen] = useState(true);
  const [loaded, setLoaded] = useState<{ cacheKey: string; options: OfferedFilters | null } | null>(null);
  const loaderRef = useRef(loader);
  loaderRef.current = loader;

  const cached = loadedOptions.get(cacheKey) ?? null;
  useEffect(() => {
    if (loadedOptions.has(cacheKey)) return;
    let current = true;
    setLoaded(null);
    void loadOptions(cacheKey, () => loaderRef.current()).then((options) => {
      if (current) setLoaded({ cacheKey, options });
    });
    return () => {
      current = false;
    };
  }, [cacheKey]);

  const options = cached ?? (loaded?.cacheKey === cacheKey ? loaded.options : null);
  const optionsLoading = cached === null && loaded?.cacheKey !== cacheKey;
  const setFilters = useMemo(
    () => (next: ContentFilters) => setState((current) => ({ ...current, filters: next })),
    [],
  );

  return {
    filters,
    setFilters,
    options,
    sidebarOpen,
    setSidebarOpen,
    optionsLoading,
    activeCount: activeFilterCount(filters),
    filterKey: filterKey(filters),
  };
}
