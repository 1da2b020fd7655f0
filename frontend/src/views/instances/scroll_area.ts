// The scrolling area around the windowed card lists: End's and Home's hold on it, the windows of the
// lists it scrolls, and how much of a list it shows. The records are shared by every list of
// the page, so that lists of one area follow each other.

/**
 * Where End or Home has put a scrolling area (the window for the page), held until the player
 * scrolls otherwise: rows drawn there are measured only once drawn, and each measure moves the
 * end, so the scroll is put back at the end or the start after each one.
 */
export type Pin = "start" | "end";
export const pins = new WeakMap<HTMLElement | Window, Pin>();
/** What the player does that lets go of End's or Home's hold, besides other keys. */
export const releasing = ["wheel", "pointerdown", "touchstart"] as const;
/** Key presses one of the lists has already acted on, for the other lists of the same area. */
export const pinningKeys = new WeakSet<Event>();
/**
 * The windows of the lists that one area scrolls: rows one list measures move the lists below it
 * (and the scroll, where they lie above the view), so each of the others follows at once.
 */
export const windowsOf = new WeakMap<HTMLElement | Window, Set<{ current: () => void }>>();

export function place(area: HTMLElement | Window, pin: Pin) {
  if (area instanceof Window) area.scrollTo(0, pin === "start" ? 0 : document.documentElement.scrollHeight);
  else area.scrollTop = pin === "start" ? 0 : area.scrollHeight - area.clientHeight;
}

/** Whether a key press is End or Home for the scrolling area itself, not for a field or a widget of its own. */
export function pinOf(event: KeyboardEvent, area: HTMLElement | null): Pin | null {
  if ((event.key !== "End" && event.key !== "Home") || event.altKey || event.metaKey) return null;
  if (event.defaultPrevented && !pinningKeys.has(event)) return null;
  const target = event.target;
  if (!(target instanceof HTMLElement) || !(area ?? document.body).contains(target)) return null;
  if (target.isContentEditable || target.closest("input, textarea, select")) return null;
  return event.key === "End" ? "end" : "start";
}

/** The nearest ancestor that scrolls; null for the page itself. */
export function scrollingAncestor(element: HTMLElement): HTMLElement | null {
  for (let at = element.parentElement; at; at = at.parentElement) {
    const overflow = getComputedStyle(at).overflowY;
    if (overflow === "auto" || overflow === "scroll" || overflow === "overlay") return at;
  }
  return null;
}

/**
 * The part of the window that the scrolling area shows, in the list's own layout pixels (an
 * opening dialog scales its content); null where nothing is laid out, which draws every card.
 */
export function viewOf(list: HTMLElement, scroller: HTMLElement | null): { top: number; bottom: number } | null {
  const box = list.getBoundingClientRect();
  if (list.offsetWidth <= 0 || box.width <= 0) return null;
  const scale = box.width / list.offsetWidth;
  const area = scroller ? scroller.getBoundingClientRect() : null;
  const top = Math.max(area ? area.top + scroller!.clientTop * scale : 0, 0);
  const height = scroller ? scroller.clientHeight * scale : window.innerHeight;
  const bottom = Math.min(top + height, window.innerHeight);
  return { top: (top - box.top) / scale, bottom: (bottom - box.top) / scale };
}
