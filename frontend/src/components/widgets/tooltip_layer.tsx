// The page's own tooltips: every element with a `title` shows it after a delay, in place of the
// browser's. One set of page-wide listeners serves every element; at most one is tracked.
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
    const hide = () => {
      const current = tracked.current;
      if (!current) return;
      tracked.current = null;
      if (current.timer !== null) clearTimeout(current.timer);
      restoreTitle(current.element, current.title);
      for (const [element, title] of current.held) restoreTitle(element, title);
      setShown(null);
    };

    const onOver = (event: MouseEvent) => {
      const element = titledAncestor(event.target instanceof Element ? event.target : null, tracked.current?.element);
      if (!element || element === tracked.current?.element) return;
      const title = element.getAttribute("title") ?? "";
      if (title.trim() === "") return;
      hide();
      element.removeAttribute("title");
      const entry: Tracked = { element, title, timer: null, held: holdAncestorTitles(element) };
      entry.timer = setTimeout(() => {
        entry.timer = null;
        if (tracked.current !== entry || !element.isConnected) return;
        setShown({ text: title, place: placeTooltip(element.getBoundingClientRect()) });
      }, tooltipDelay);
      tracked.current = entry;
    };

    const onOut = (event: MouseEvent) => {
      const current = tracked.current;
      if (!current) return;
      const to = event.relatedTarget;
      if (to instanceof Node && current.element.contains(to)) return;
      // Leaving a child of the element for another of its children is no leave.
      if (event.target instanceof Node && !current.element.contains(event.target)) return;
      hide();
    };

    document.addEventListener("mouseover", onOver);
    document.addEventListener("mouseout", onOut);
    document.addEventListener("scroll", hide, true);
    document.addEventListener("mousedown", hide, true);
    document.addEventListener("keydown", hide, true);
    window.addEventListener("blur", hide);
    return () => {
      hide();
      document.removeEventListener("mouseover", onOver);
      document.removeEventListener("mouseout", onOut);
      document.removeEventListener("scroll", hide, true);
      document.removeEventListener("mousedown", hide, true);
      document.removeEventListener("keydown", hide, true);
      window.removeEventListener("blur", hide);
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
