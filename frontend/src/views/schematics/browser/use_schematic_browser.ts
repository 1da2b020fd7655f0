// The browser's effects and calls: the home lists, the search pages with their cursor, and Escape
// in the order the layers stand.
import { useCallback, useEffect, useReducer, useRef } from "react";
import { schematicsHome, schematicsSearch } from "../../../api/schematics";
import type { SchematicsStatus } from "../../../api/types";
import { useBrowseFilters, type PageAnswer } from "../../../components/browse";
import { cards, cursorKey, escapeAction, failedHome, homeOf, isHomeMode, needsHome, pageToAsk, searchParams, type PageCursor } from "./schematic_browser_rules";
import { browserReducer, initialBrowserState } from "./schematic_browser_state";
import { loadSchematicFilters } from "./schematic_filters";
import type { InstalledSchematic } from "../schematic_rules";

export interface BrowserInput {
  support: SchematicsStatus;
  initial: InstalledSchematic | null;
}

export function useSchematicBrowser({ support, initial }: BrowserInput) {
  const [state, dispatch] = useReducer(browserReducer, null, () => initialBrowserState(support, initial));
  const { provider, theme, size, home } = state;
  const single = Boolean(initial?.project_id);
  const cursor = useRef<PageCursor | null>(null);

  const filters = useBrowseFilters(() => loadSchematicFilters(provider), `schematics:${provider}`);
  const filterState = { filters: filters.filters, theme, size };
  const homeMode = isHomeMode(state.query, filterState);

  useEffect(() => {
    if (!needsHome(homeMode, single, home, provider)) return;
    let current = true;
    schematicsHome(provider).then(
      (answer) => current && dispatch({ type: "homeRead", home: homeOf(answer, provider) }),
      // The search below explains a failure in its red box; the lists only step aside.
      () => current && dispatch({ type: "homeRead", home: failedHome(provider) }),
    );
    return () => {
      current = false;
    };
  }, [homeMode, single, home, provider]);

  const switchProvider = (next: string) => {
    if (next === provider) return;
    dispatch({ type: "providerSwitched", provider: next });
    cursor.current = null;
  };

  const fetchPage = useCallback(
    async (text: string, offset: number): Promise<PageAnswer> => {
      const searched = { filters: filters.filters, theme, size };
      const key = cursorKey(text, searched, filters.filterKey);
      const page = pageToAsk(cursor.current, key, offset === 0, isHomeMode(text, searched));
      const answer = await schematicsSearch(provider, searchParams(text, searched, page));
      cursor.current = { key, next: page + 1 };
      return { hits: cards(answer.items, provider), hasMore: answer.has_next };
    },
    [provider, filters.filters, filters.filterKey, theme, size],
  );

  return { state, dispatch, single, filters, filterState, homeMode, switchProvider, fetchPage };
}

export type SchematicBrowserModel = ReturnType<typeof useSchematicBrowser>;

export interface EscapeInput {
  suspended: boolean;
  single: boolean;
  state: { watch: unknown; choice: { onClose(): void } | null; detail: unknown };
  closeWatcher: () => void;
  back: () => void;
  close: () => void;
}

/** Escape closes the top layer first: the watcher, the format choice, the detail, then the dialog. */
export function onBrowserEscape({ suspended, single, state, closeWatcher, back, close }: EscapeInput) {
  const action = escapeAction({
    suspended,
    watcherOpen: state.watch !== null,
    choosingFormat: state.choice !== null,
    detailOpen: state.detail !== null,
    openedOnInitial: single,
  });
  if (action === "close-watcher") closeWatcher();
  else if (action === "cancel-choice") state.choice?.onClose();
  else if (action === "back") back();
  else if (action === "close") close();
}
