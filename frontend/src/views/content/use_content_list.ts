// The instance's content list: the cached list at once, then `list_mods`, then the bare rows
// dressed. Answers for an instance no longer shown, or overtaken by a newer load, are dropped.
import { useCallback, useEffect, useRef, useState } from "react";
import { listMods } from "../../api/content";
import { isDesktopShell } from "../../api/shell";
import { failureText } from "../../api/failure_text";
import type { InstalledContent } from "./content_types";
import { cachedList, storeList } from "./list_cache";
import { lookUpInfo, withCachedInfo, withModInfo } from "./mod_info";

export interface ContentList {
  /** Null until the first answer (and while an unknown instance loads). */
  rows: readonly InstalledContent[] | null;
  loading: boolean;
  error: string | null;
  setError(text: string | null): void;
  /** `keepError`: the reload that follows a failed change leaves its text standing. */
  reload(keepError?: boolean): void;
  /** An optimistic change of the shown list (and the cached one). */
  change(update: (rows: readonly InstalledContent[]) => InstalledContent[]): void;
}

export function useContentList(instanceId: string, locked: boolean): ContentList {
  const [rows, setRows] = useState<readonly InstalledContent[] | null>(() => cachedList(instanceId));
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const generation = useRef(0);

  const reload = useCallback((keepError = false) => {
    const ticket = ++generation.current;
    const stale = () => generation.current !== ticket;
    if (!isDesktopShell()) {
      setRows([]);
      setLoading(false);
      return;
    }
    setRows(cachedList(instanceId));
    setLoading(true);
    listMods(instanceId)
      .then(async (raw) => {
        if (stale()) return;
        const merged = withCachedInfo(raw);
        storeList(instanceId, merged);
        setRows(merged);
        if (!keepError) setError(null);
        setLoading(false);
        await lookUpInfo(
          instanceId,
          merged,
          (row, info) => setRows((current) => current?.map((shown) => (shown.path === row.path ? withModInfo(shown, info) : shown)) ?? current),
          stale,
        );
        if (!stale()) storeList(instanceId, withCachedInfo(raw));
      })
      .catch((failure) => {
        if (stale()) return;
        setError(failureText(failure));
        setLoading(false);
      });
  }, [instanceId]);

  // Another instance shows its cached list (or the skeleton) within the same render.
  const [shownInstance, setShownInstance] = useState(instanceId);
  if (shownInstance !== instanceId) {
    setShownInstance(instanceId);
    setRows(cachedList(instanceId));
    setError(null);
  }

  useEffect(() => {
    reload();
    return () => {
      generation.current += 1;
    };
  }, [reload, locked]);

  const change = useCallback(
    (update: (rows: readonly InstalledContent[]) => InstalledContent[]) => {
      setRows((current) => {
        if (!current) return current;
        const next = update(current);
        storeList(instanceId, next);
        return next;
      });
    },
    [instanceId],
  );

  return { rows, loading, error, setError, reload, change };
}
