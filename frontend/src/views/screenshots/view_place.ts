// How near a tile lies to what the player sees, for the thumbnail queue's order.
import type { Place } from "./thumb_queue";

/** The nearest ancestor that scrolls; null for the page itself. */
function scrollingArea(element: Element): Element | null {
  for (let at = element.parentElement; at; at = at.parentElement) {
    const overflow = getComputedStyle(at).overflowY;
    if (overflow === "auto" || overflow === "scroll" || overflow === "overlay") return at;
  }
  return null;
}

/**
 * The distance in pixels of the element held by `target` from the part of its scrolling area
 * that the window shows: 0 while any of it shows, endless once it is gone.
 */
export function placeOf(target: { readonly current: Element | null }): Place {
  let area: Element | null | undefined;
  return () => {
    const element = target.current;
    if (!element?.isConnected) return Infinity;
    if (area === undefined) area = scrollingArea(element);
    const box = element.getBoundingClientRect();
    const frame = area?.getBoundingClientRect();
    const top = Math.max(0, frame?.top ?? 0);
    const bottom = Math.min(window.innerHeight, frame?.bottom ?? window.innerHeight);
    if (box.bottom > top && box.top < bottom) return 0;
    return box.top >= bottom ? box.top - bottom + 1 : top - box.bottom + 1;
  };
}
