// The instance's world list: the list last shown for it at once, then `list_worlds`. The last
// answer per instance is kept for the rest of the run; answers overtaken by a newer load, or for
// an instance no longer shown, are dropped.
import { useCallback, useEffect, useRef, useState } from "react";
import { listWorlds, type WorldRow } from "../../api/worlds";
import { isDesktopShell } from "../../api/shell";

const lists = new Map<string, readonly WorldRow[]>();

export interface WorldList {
  /** Null until the first answer for an instance not seen before. */
  worlds: readonly WorldRow[] | null;
  loading: boolean;
  reload(): void;
  /** A change shown at once, on the screen and in the kept list. */
  change(update: (worlds: readonly WorldRow[]) => WorldRow[]): void;
}

export function useWorldList(instanceId: string): WorldList {
  const [worlds, setWorlds] = useState<readonly WorldRow[] | null>(() => lists.get(instanceId) ?? null);
  const [loading, setLoading] = useState(false);
  const generation = useRef(0);

  // Another instance shows its own kept list (or nothing) within the same render.
  const [shownInstance, setShownInstance] = useState(instanceId);
  if (shownInstance !== instanceId) {
    setShownInstance(instanceId);
    setWorlds(lists.get(instanceId) ?? null);
  }

  const reload = useCallback(() => {
    const ticket = ++generation.current;
    if (!isDesktopShell()) {
      setWorlds([]);
      setLoading(false);
      return;
    }
    setLoading(true);
    const show = (rows: WorldRow[], keep: boolean) => {
      if (generation.current !== ticket) return;
      if (keep) lists.set(instanceId, rows);
      setWorlds(rows);
      setLoading(false);
    };
    listWorlds(instanceId).then(
      (rows) => show(rows, true),
      // Shown as empty; the kept list stays for the next opening.
      () => show([], false),
    );
  }, [instanceId]);

  useEffect(() => {
    reload();
    return () => {
      generation.current += 1;
    };
  }, [reload]);

  const change = useCallback(
    (update: (worlds: readonly WorldRow[]) => WorldRow[]) => {
      setWorlds((current) => {
        if (!current) return current;
        const next = update(current);
        lists.set(instanceId, next);
        return next;
      });
    },
    [instanceId],
  );

  return { worlds, loading, reload, change };
}
