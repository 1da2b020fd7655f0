// The page's own tooltips: every element with a `title` shows it after a delay, in place of the
// browser's. One set of page-wide listeners serves every element; at most one is tracked. A
// tracked element keeps its title off until the pointer leaves it (or the page): a press,
// scroll or key only hides our tooltip, so the browser's never opens under the pointer.
import { useEffect, useLayoutEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { popupMargin, tooltipDelay, tooltipEdge, tooltipGap } from "./constants";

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

interface Shown {
  text: string;
  place: TooltipPlace;
}

interface Tracked {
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

export function TooltipLayer() {
  const [shown, setShown] = useState<Shown | null>(null);
  const tracked = useRef<Tracked | null>(null);
  const box = useRef<HTMLDivElement | null>(null);

  useEffect(() => {
    /** Our tooltip goes, and stays away until the pointer leaves; the element stays tracked, its title still off. */
    const hideTip = () => {
      const current = tracked.current;
      if (!current) return;
      if (current.timer !== null) clearTimeout(current.timer);
      current.timer = null;
      current.quiet = true;
      setShown(null);
    };

    /** The pointer left: the titles go back where nothing set a new one meanwhile. */
    const release = () => {
      const current = tracked.current;
      if (!current) return;
      hideTip();
      tracked.current = null;
      current.watcher?.disconnect();
      restoreTitle(current.element, current.title);
      for (const [element, title] of current.held) restoreTitle(element, title);
    };

    const watch = (entry: Tracked): MutationObserver | null => {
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
    };

    /** The pointer is on `target` (an element the pointer moved onto, or one put under it). */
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
      entry.watcher = watch(entry);
      tracked.current = entry;
      if (quiet) return;
      entry.timer = setTimeout(() => {
        entry.timer = null;
        if (tracked.current !== entry || !element.isConnected) return;
        setShown({ text: entry.title, place: placeTooltip(element.getBoundingClientRect()) });
      }, tooltipDelay);
    };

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

  // Kept inside the window horizontally once its width is known.
  const [shift, setShift] = useState(0);
  useLayoutEffect(() => {
    const element = box.current;
    if (!shown || !element) {
      setShift(0);
      return;
    }
    const width = element.offsetWidth;
    const left = shown.place.x - width / 2;
    const right = shown.place.x + width / 2;
    if (left < popupMargin) setShift(popupMargin - left);
    else if (right > window.innerWidth - popupMargin) setShift(window.innerWidth - popupMargin - right);
    else setShift(0);
  }, [shown]);

  if (!shown) return null;
  const { placement, x, y } = shown.place;
  const style =
    placement === "below"
      ? { left: x + shift, top: y }
      : { left: x + shift, bottom: window.innerHeight - y };
  return createPortal(
    <div ref={box} className={`tooltip tip-fade ${placement}`} role="tooltip" data-placement={placement} style={style}>
      {shown.text}
    </div>,
    document.body,
  );
}
