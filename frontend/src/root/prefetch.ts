// Fetches a script ahead of need once the page is idle, so that its first use does not wait.

interface IdleWindow {
  requestIdleCallback?: (callback: () => void, options?: { timeout: number }) => number;
  cancelIdleCallback?: (handle: number) => void;
  setTimeout: (callback: () => void, delay: number) => number;
  clearTimeout: (handle: number) => void;
}

/** Runs `load` when idle (4 s at the latest), or after 2.5 s without idle callbacks; returns a cancel. */
export function prefetchWhenIdle(load: () => Promise<unknown>, host: IdleWindow = window): () => void {
  let cancelled = false;
  const run = () => {
    if (cancelled) return;
    // An early fetch that fails is tried again when the script is really needed.
    load().catch(() => undefined);
  };
  if (typeof host.requestIdleCallback === "function") {
    const handle = host.requestIdleCallback(run, { timeout: 4000 });
    return () => {
      cancelled = true;
      host.cancelIdleCallback?.(handle);
    };
  }
  const timer = host.setTimeout(run, 2500);
  return () => {
    cancelled = true;
    host.clearTimeout(timer);
  };
}
