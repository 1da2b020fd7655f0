// The tooltip layer's tracking of the titled element under the pointer: its title and those of its
// ancestors are taken off while it is tracked, put back when the pointer leaves, and the tooltip
// shows after a delay unless a press, scroll or key made it quiet.
import type { RefObject } from "react";
import { tooltipDelay, tooltipEdge, tooltipGap } from "./constants";

export interface TooltipPlace {
  placement: "above" | "below";
  /** The horizontal centre of the element. */
  x: number;
  /** Above: the tooltip's bottom edge; below: its top edge; both from the window's top. */
  y: number;
}

/** Centred on the element, above it, or below it when it is too close to the window's top. */
export function placeTooltip(rect: Pick<DOMRect, "top" | "bottom" | "left" | "width">): TooltipPlace {
  const x = rect.left + rect.width / 2;
  if (rect.top < tooltipEdge) return { placement: "below", x, y: rect.bottom + tooltipGap };
  return { placement: "above", x, y: rect.top - tooltipGap };
}

export interface Shown {
  text: string;
  place: TooltipPlace;
}

export interface Tracked {
  element: Element;
  title: string;
  timer: ReturnType<typeof setTimeout> | null;
  /** Titles taken off the element's ancestors, which the browser would show in its place. */
  held: [Element, string][];
  /** Takes off a title that a re-render sets again while the element is tracked. */
  watcher: MutationObserver | null;
  /** A press, scroll or key hid the tooltip: it stays hidden until the pointer leaves. */
  quiet: boolean;
}

/** Takes the titles off every ancestor of `element`, so no browser tooltip opens beside ours. */
function holdAncestorTitles(element: Element): [Element, string][] {
  const held: [Element, string][] = [];
  for (let node = element.parentElement; node; node = node.parentElement) {
    const title = node.getAttribute("title");
    if (title === null) continue;
    held.push([node, title]);
    node.removeAttribute("title");
  }
  return held;
}

/** Puts a title back where nothing set a new one meanwhile (a re-render with another text). */
function restoreTitle(element: Element, title: string): void {
  if (element.isConnected && !element.hasAttribute("title")) element.setAttribute("title", title);
}

/** The nearest element at or above `start` with a title, or the tracked one when it is on the way. */
function titledAncestor(start: Element | null, tracked: Element | undefined): Element | null {
  for (let node = start; node; node = node.parentElement) {
    if (node === tracked || node.hasAttribute("title")) return node;
  }
  return null;
}

/** Keeps the titles of a tracked entry off while it is the one tracked; a new text is kept for later. */
function watchTitles(entry: Tracked, tracked: RefObject<Tracked | null>): MutationObserver | null {
  if (typeof MutationObserver !== "function") return null;
  const watcher = new MutationObserver(() => {
    if (tracked.current !== entry) return;
    const title = entry.element.getAttribute("title");
    if (title !== null) {
      entry.title = title;
      entry.element.removeAttribute("title");
    }
    for (const pair of entry.held) {
      const held = pair[0].getAttribute("title");
      if (held === null) continue;
      pair[1] = held;
      pair[0].removeAttribute("title");
    }
  });
  for (const element of [entry.element, ...entry.held.map(([ancestor]) => ancestor)])
    watcher.observe(element, { attributes: true, attributeFilter: ["title"] });
  return watcher;
}

export interface TitleTracker {
  /** Our tooltip goes, and stays away until the pointer leaves; the element stays tracked, its title still off. */
  hideTip(): void;
  /** The pointer left: the titles go back where nothing set a new one meanwhile. */
  release(): void;
  /** The pointer is on `target` (an element the pointer moved onto, or one put under it). */
  enter(target: Element | null): void;
}

export function titleTracker(tracked: RefObject<Tracked | null>, setShown: (shown: Shown | null) => void): TitleTracker {
  const hideTip = () => {
    const current = tracked.current;
    if (!current) return;
    if (current.timer !== null) clearTimeout(current.timer);
    current.timer = null;
    current.quiet = true;
    setShown(null);
  };

  const release = () => {
    const current = tracked.current;
    if (!current) return;
    hideTip();
    tracked.current = null;
    current.watcher?.disconnect();
    restoreTitle(current.element, current.title);
    for (const [element, title] of current.held) restoreTitle(element, title);
  };

  const enter = (target: Element | null) => {
    const element = titledAncestor(target, tracked.current?.element);
    if (!element || element === tracked.current?.element) return;
    const title = element.getAttribute("title") ?? "";
    if (title.trim() === "") return;
    // A re-render replaced the pressed element under the pointer: its successor is as quiet.
    const quiet = tracked.current?.quiet === true && !tracked.current.element.isConnected;
    release();
    element.removeAttribute("title");
    const entry: Tracked = { element, title, timer: null, held: holdAncestorTitles(element), watcher: null, quiet };
    entry.watcher = watchTitles(entry, tracked);
    tracked.current = entry;
    if (quiet) return;
    entry.timer = setTimeout(() => {
      entry.timer = null;
      if (tracked.current !== entry || !element.isConnected) return;
      setShown({ text: entry.title, place: placeTooltip(element.getBoundingClientRect()) });
    }, tooltipDelay);
  };

  return { hideTip, release, enter };
}
