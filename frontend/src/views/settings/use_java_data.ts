// What the Java tab shows: the managed runtimes and the selected instance's Java status, each
// kept from earlier in the run and shown at once, then asked again two frames after the tab shows
// (so that it is painted first) and on every rescan.
import { useCallback, useEffect, useRef, useState } from "react";
import * as api from "../../api";
import {
  cachedRuntimes,
  cachedStatus,
  rememberRuntimes,
  rememberStatus,
  type JavaStatus,
  type RuntimeChoice,
} from "./java_data";

export function useJavaData(instanceId: string | null) {
  const [runtimes, setRuntimes] = useState<RuntimeChoice[] | null>(cachedRuntimes);
  const [status, setStatus] = useState<JavaStatus | null>(() => (instanceId ? cachedStatus(instanceId) : null));
  // The skeleton shows only on a first load; the rescan icon turns on every load.
  const [statusLoading, setStatusLoading] = useState(false);
  const [statusBusy, setStatusBusy] = useState(false);
  const shownInstance = useRef(instanceId);
  shownInstance.current = instanceId;

  const loadRuntimes = useCallback(async () => {
    try {
      const list = await api.listJavaRuntimes();
      rememberRuntimes(list);
      setRuntimes(list);
    } catch {
      // The list keeps its previous contents.
    }
  }, []);

  const loadStatus = useCallback(async () => {
    const id = shownInstance.current;
    if (id === null) return;
    const cached = cachedStatus(id);
    setStatus(cached);
    // A cached status is shown at once; only a first load shows the loading state.
    setStatusLoading(cached === null);
    setStatusBusy(true);
    try {
      const next = await api.javaInfo(id);
      rememberStatus(id, next);
      if (shownInstance.current === id) setStatus(next);
    } catch {
      // The placeholders stay.
    } finally {
      if (shownInstance.current === id) {
        setStatusLoading(false);
        setStatusBusy(false);
      }
    }
  }, []);

  const refresh = useCallback(() => {
    void loadRuntimes();
    void loadStatus();
  }, [loadRuntimes, loadStatus]);

  // Two frames after the tab shows, so that it is painted before anything is asked.
  useEffect(() => {
    if (!api.isDesktopShell()) return;
    let second = 0;
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(refresh);
    });
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
    };
  }, [refresh, instanceId]);

  return { runtimes, status, statusLoading, statusBusy, loadRuntimes, refresh };
}
