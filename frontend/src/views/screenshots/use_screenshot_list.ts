// The screenshots of every instance, loaded when the screen opens and on refresh. A failed
// listing counts as none; an answer overtaken by a newer load is dropped.
import { useCallback, useEffect, useRef, useState } from "react";
import { isDesktopShell } from "../../api/shell";
import { listScreenshots } from "../../api/worlds";
import type { ScreenshotEntry } from "./screenshot_rules";

export interface ScreenshotList {
  /** Null until the first answer. */
  entries: readonly ScreenshotEntry[] | null;
  loading: boolean;
  reload(): void;
  /** A change shown at once, before the command that makes it answers. */
  change(update: (entries: readonly ScreenshotEntry[]) => ScreenshotEntry[]): void;
}

export function useScreenshotList(): ScreenshotList {
  const [entries, setEntries] = useState<readonly ScreenshotEntry[] | null>(null);
  const [loading, setLoading] = useState(false);
  const generation = useRef(0);

  const reload = useCallback(() => {
    const ticket = ++generation.current;
    if (!isDesktopShell()) {
      setEntries([]);
      return;
    }
    setLoading(true);
    listScreenshots()
      .catch((): ScreenshotEntry[] => [])
      .then((rows) => {
        if (generation.current !== ticket) return;
        setEntries(rows);
        setLoading(false);
      });
  }, []);

  useEffect(() => {
    reload();
    // A load still out when the screen closes must not land.
    return () => {
      generation.current++;
    };
  }, [reload]);

  const change = useCallback((update: (entries: readonly ScreenshotEntry[]) => ScreenshotEntry[]) => {
    setEntries((current) => (current === null ? current : update(current)));
  }, []);

  return { entries, loading, reload, change };
}
