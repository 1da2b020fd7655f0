// Where an element lies against what the player sees: its distance, for the nearest-first
// queue's order, and whether it shows or nearly does, for work done only for what shows.
import type { Place } from "./nearest_queue";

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

/** How far beyond its scrolling area's edges an element counts as nearly shown. */
const nearby = "240px 0px";

type Told = (shown: boolean) => void;
// One observer per scrolling area, so that a long list costs one and not one a row.
const watchers = new Map<Element | null, { observer: IntersectionObserver; told: Map<Element, Told> }>();

/**
 * Tells `onChange` whether the element shows or lies near its scrolling area's view, at once and
 * on every change, until the answer is called. Without IntersectionObserver it counts as shown.
 */
export function watchShown(element: Element, onChange: Told): () => void {
  if (typeof IntersectionObserver === "undefined") {
    onChange(true);
    return () => undefined;
  }
  const area = scrollingArea(element);
  let watcher = watchers.get(area);
  if (!watcher) {
    const told = new Map<Element, Told>();
    const observer = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) told.get(entry.target)?.(entry.isIntersecting);
      },
      { root: area, rootMargin: nearby },
    );
    watcher = { observer, told };
    watchers.set(area, watcher);
  }
  const mine = watcher;
  mine.told.set(element, onChange);
  mine.observer.observe(element);
  return () => {
    mine.observer.unobserve(element);
    mine.told.delete(element);
    if (mine.told.size > 0) return;
    mine.observer.disconnect();
    watchers.delete(area);
  };
}
