// The page-wide listeners of the tooltip layer: one set for every element, for the layer's life.
import { useEffect, useRef, useState } from "react";
import { titleTracker, type Shown, type Tracked } from "./tooltip_tracking";

/** The tooltip to show now, if any. */
export function useTitleTooltips(): Shown | null {
  const [shown, setShown] = useState<Shown | null>(null);
  const tracked = useRef<Tracked | null>(null);

  useEffect(() => {
    const { hideTip, release, enter } = titleTracker(tracked, setShown);
    const onOver = (event: MouseEvent) => enter(event.target instanceof Element ? event.target : null);

    // Where the pointer last was: a re-render that replaces the tracked element puts another one
    // under a pointer that does not move, and no event tells of it; its title is taken off at once.
    const pointer = { x: 0, y: 0 };
    const onMove = (event: MouseEvent) => {
      pointer.x = event.clientX;
      pointer.y = event.clientY;
    };
    const replaced =
      typeof MutationObserver === "function"
        ? new MutationObserver(() => {
            const current = tracked.current;
            if (!current || current.element.isConnected) return;
            const under = typeof document.elementFromPoint === "function" ? document.elementFromPoint(pointer.x, pointer.y) : null;
            enter(under);
            if (tracked.current === current) release();
          })
        : null;
    replaced?.observe(document.body, { childList: true, subtree: true });

    const onOut = (event: MouseEvent) => {
      const current = tracked.current;
      if (!current) return;
      const to = event.relatedTarget;
      if (to instanceof Node && current.element.contains(to)) return;
      // Leaving a child of the element for another of its children is no leave.
      if (event.target instanceof Node && !current.element.contains(event.target)) return;
      release();
    };

    document.addEventListener("mouseover", onOver);
    document.addEventListener("mouseout", onOut);
    document.addEventListener("mousemove", onMove, { capture: true, passive: true });
    document.addEventListener("scroll", hideTip, true);
    document.addEventListener("mousedown", hideTip, true);
    document.addEventListener("keydown", hideTip, true);
    window.addEventListener("blur", hideTip);
    return () => {
      release();
      replaced?.disconnect();
      document.removeEventListener("mouseover", onOver);
      document.removeEventListener("mouseout", onOut);
      document.removeEventListener("mousemove", onMove, { capture: true });
      document.removeEventListener("scroll", hideTip, true);
      document.removeEventListener("mousedown", hideTip, true);
      document.removeEventListener("keydown", hideTip, true);
      window.removeEventListener("blur", hideTip);
    };
  }, []);

  return shown;
}
