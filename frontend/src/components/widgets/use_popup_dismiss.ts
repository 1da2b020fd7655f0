// Closes an open popup on Escape, on a window resize, and on a scroll anywhere but inside it
// (its position was measured once and would no longer match).
import { useEffect, useRef, type RefObject } from "react";

export function usePopupDismiss(open: boolean, onClose: () => void, popup: RefObject<HTMLElement | null>): void {
  const handler = useRef(onClose);
  handler.current = onClose;

  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      // The popup takes this Escape: the dialog below stays open.
      event.stopPropagation();
      handler.current();
    };
    const onResize = () => handler.current();
    const onScroll = (event: Event) => {
      const target = event.target;
      if (target instanceof Node && popup.current?.contains(target)) return;
      handler.current();
    };
    window.addEventListener("keydown", onKey, true);
    window.addEventListener("resize", onResize);
    // Scroll events do not bubble: caught on the way down, from any element.
    document.addEventListener("scroll", onScroll, true);
    return () => {
      window.removeEventListener("keydown", onKey, true);
      window.removeEventListener("resize", onResize);
      document.removeEventListener("scroll", onScroll, true);
    };
  }, [open, popup]);
}
