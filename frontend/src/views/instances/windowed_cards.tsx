// A section's card list drawn as a window over its rows (card_window.ts): the rows in and near the
// view of the area that scrolls it, each row measured once it is drawn. The card that holds the
// keyboard's focus stays drawn with the rows beside it, so Tab always reaches a drawn card, which
// the browser then scrolls into view, and the window follows.
import { useLayoutEffect, useRef, useState, type FocusEvent, type ReactNode } from "react";
import { flushSync } from "react-dom";
import {
  cardWindow,
  columnsFor,
  drawnItems,
  estimatedRowHeight,
  gapFor,
  rowsHeight,
  sameWindow,
  type CardLayout,
  type WindowPart,
} from "./card_window";
import "./windowed_cards.css";

export interface WindowedCardsProps {
  className: string;
  layout: CardLayout;
  /** One key per item, in order: the instance ids and the tiles' own keys. */
  keys: readonly string[];
  /** An item as a keyed element. */
  renderItem: (index: number) => ReactNode;
  /** False while the list is folded away: it then draws no card. */
  shown?: boolean;
  /** Keys of items drawn wherever they are: a card being dragged must outlive its drag. */
  keep?: readonly string[];
  /** The tracks, gap and unmeasured row height of another list than the library's cards. */
  geometry?: (list: HTMLElement, width: number) => ListGeometry;
  /** A list of `li` items draws itself as a `ul`. */
  list?: "div" | "ul";
}

export interface ListGeometry {
  columns: number;
  gap: number;
  /** A row's height until it is measured. */
  estimate: number;
}

function cardGeometry(layout: CardLayout, width: number): ListGeometry {
  const columns = columnsFor(layout, width);
  return { columns, gap: gapFor(layout), estimate: estimatedRowHeight(layout, width, columns) };
}

type Plan = { columns: number; parts: WindowPart[] };

/** What is drawn before anything is measured: about a screen of cards, in one column's terms. */
const firstItems = 24;
const spacerClass = "lx-cards-spacer";
/** How long a scroll is still for before the window draws no more ahead of it than behind. */
const settleMs = 200;

/**
 * Where End or Home has put a scrolling area (the window for the page), held until the player
 * scrolls otherwise: rows drawn there are measured only once drawn, and each measure moves the
 * end, so the scroll is put back at the end or the start after each one.
 */
type Pin = "start" | "end";
const pins = new WeakMap<HTMLElement | Window, Pin>();
/** What the player does that lets go of End's or Home's hold, besides other keys. */
const releasing = ["wheel", "pointerdown", "touchstart"] as const;
/** Key presses one of the lists has already acted on, for the other lists of the same area. */
const pinningKeys = new WeakSet<Event>();
/**
 * The windows of the lists that one area scrolls: rows one list measures move the lists below it
 * (and the scroll, where they lie above the view), so each of the others follows at once.
 */
const windowsOf = new WeakMap<HTMLElement | Window, Set<{ current: () => void }>>();

function place(area: HTMLElement | Window, pin: Pin) {
  if (area instanceof Window) area.scrollTo(0, pin === "start" ? 0 : document.documentElement.scrollHeight);
  else area.scrollTop = pin === "start" ? 0 : area.scrollHeight - area.clientHeight;
}

/** Whether a key press is End or Home for the scrolling area itself, not for a field or a widget of its own. */
function pinOf(event: KeyboardEvent, area: HTMLElement | null): Pin | null {
  if ((event.key !== "End" && event.key !== "Home") || event.altKey || event.metaKey) return null;
  if (event.defaultPrevented && !pinningKeys.has(event)) return null;
  const target = event.target;
  if (!(target instanceof HTMLElement) || !(area ?? document.body).contains(target)) return null;
  if (target.isContentEditable || target.closest("input, textarea, select")) return null;
  return event.key === "End" ? "end" : "start";
}

/** The nearest ancestor that scrolls; null for the page itself. */
function scrollingAncestor(element: HTMLElement): HTMLElement | null {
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
function viewOf(list: HTMLElement, scroller: HTMLElement | null): { top: number; bottom: number } | null {
  const box = list.getBoundingClientRect();
  if (list.offsetWidth <= 0 || box.width <= 0) return null;
  const scale = box.width / list.offsetWidth;
  const area = scroller ? scroller.getBoundingClientRect() : null;
  const top = Math.max(area ? area.top + scroller!.clientTop * scale : 0, 0);
  const height = scroller ? scroller.clientHeight * scale : window.innerHeight;
  const bottom = Math.min(top + height, window.innerHeight);
  return { top: (top - box.top) / scale, bottom: (bottom - box.top) / scale };
}

export function WindowedCards({ className, layout, keys, renderItem, shown = true, keep = [], geometry, list: tag = "div" }: WindowedCardsProps) {
  const list = useRef<HTMLElement | null>(null);
  const scroller = useRef<HTMLElement | null>(null);
  // Row heights by the keys of the row's items, for one width, layout, track count and gap, and
  // the height of a row not measured yet.
  const heights = useRef({ width: -1, layout, columns: 0, gap: 0, byRow: new Map<string, number>(), estimate: 0 });
  const focused = useRef<string | null>(null);
  const wasShown = useRef(shown);
  const folding = useRef(false);
  const [plan, setPlan] = useState<Plan | null>(null);
  // The way the area last scrolled, until it has been still for a moment.
  const travel = useRef({ at: 0, sign: 0, settle: 0 });
  const latest = useRef({ layout, keys, shown, keep, geometry });
  latest.current = { layout, keys, shown, keep, geometry };

  const count = keys.length;
  const columns = plan?.columns ?? 1;
  const parts = plan?.parts ?? [{ kind: "rows", first: 0, end: Math.min(count, firstItems) }];
  const drawn = drawnItems(parts, columns, count);

  const rowKey = (row: number, across: number, of: readonly string[]) => of.slice(row * across, (row + 1) * across).join("\n");

  // Works from refs only, so that the listeners set up once always see the latest list.
  const recompute = useRef(() => {});
  recompute.current = () => {
    const element = list.current;
    if (!element) return;
    const { layout: shape, keys: items, shown: open, keep: held, geometry: shapeOf } = latest.current;
    const width = element.offsetWidth;
    const { columns: across, gap, estimate: guess } = shapeOf ? shapeOf(element, width) : cardGeometry(shape, width);
    const cache = heights.current;
    if (cache.width !== width || cache.layout !== shape || cache.columns !== across || cache.gap !== gap) {
      heights.current = { width, layout: shape, columns: across, gap, byRow: new Map(), estimate: guess };
    }
    const { byRow, estimate } = heights.current;
    const rowHeight = (row: number) => byRow.get(rowKey(row, across, items)) ?? estimate;
    const view = viewOf(element, scroller.current);
    const rows = Math.ceil(items.length / across);
    let next: WindowPart[];
    if (view !== null && !open) {
      if (folding.current) return;
      next = rows > 0 ? [{ kind: "spacer", height: rowsHeight(0, rows, rowHeight, gap) }] : [];
    } else {
      const kept = [...held, focused.current].flatMap((key) => (key === null ? [] : [items.indexOf(key)]));
      next = cardWindow({ count: items.length, columns: across, gap, rowHeight, view, kept, travel: travel.current.sign });
    }
    setPlan((current) =>
      current && current.columns === across && sameWindow(current.parts, next) ? current : { columns: across, parts: next },
    );
  };

  // A list folded away keeps its cards while what folds it moves (a folder's collapse), then
  // draws none.
  useLayoutEffect(() => {
    const element = list.current;
    if (wasShown.current && !shown && element && typeof document.getAnimations === "function") {
      const around = document.getAnimations().filter((animation) => {
        const target = animation.effect instanceof KeyframeEffect ? animation.effect.target : null;
        return target !== null && target !== element && target.contains(element);
      });
      if (around.length > 0) {
        folding.current = true;
        void Promise.all(around.map((animation) => animation.finished.catch(() => undefined))).then(() => {
          folding.current = false;
          recompute.current();
        });
      }
    }
    wasShown.current = shown;
  }, [shown]);

  // Measures the rows drawn, keeps what rows above the view added to the height still in place
  // (the page's scroll anchoring, where it has any, is off for the list), then lets the window
  // follow: after every commit, and when a drawn row changes its height on its own (a row that
  // unfolds).
  const drawnNow = useRef({ plan, drawn, keys, layout });
  drawnNow.current = { plan, drawn, keys, layout };
  const measure = useRef(() => {});
  measure.current = () => {
    const { plan, drawn, keys, layout } = drawnNow.current;
    const element = list.current;
    const cache = heights.current;
    if (element && plan && cache.width === element.offsetWidth && cache.layout === layout && cache.columns === plan.columns) {
      const children = [...element.children].filter((child) => !child.classList.contains(spacerClass));
      const box = element.getBoundingClientRect();
      const scale = box.width / Math.max(1, element.offsetWidth);
      const view = viewOf(element, scroller.current);
      let shift = 0;
      let changed = false;
      drawn.forEach((item, at) => {
        const child = children[at];
        if (!child || item % plan.columns !== 0) return;
        const key = rowKey(item / plan.columns, plan.columns, keys);
        const row = child.getBoundingClientRect();
        const height = row.height / scale;
        const before = cache.byRow.get(key) ?? cache.estimate;
        if (height <= 0 || Math.abs(before - height) < 0.5) return;
        cache.byRow.set(key, height);
        changed = true;
        if (view && (row.top - box.top) / scale < view.top) shift += height - before;
      });
      const area = scroller.current ?? window;
      const pin = pins.get(area);
      if (pin && changed) place(area, pin);
      else if (shift !== 0) {
        if (scroller.current) scroller.current.scrollTop += shift;
        else window.scrollBy(0, shift);
      }
      if (changed) for (const other of windowsOf.get(area) ?? []) if (other !== recompute) other.current();
    }
    recompute.current();
  };
  useLayoutEffect(() => measure.current());

  useLayoutEffect(() => {
    const element = list.current;
    if (!element) return;
    scroller.current = scrollingAncestor(element);
    // A scroll is drawn at once, so that rows coming into view are there in the frame that shows
    // them; a change of size (the list's own, as rows are drawn) is left to the next render, so
    // that it does not set off the observer again within the frame.
    const target: HTMLElement | Window = scroller.current ?? window;
    const windows = windowsOf.get(target) ?? new Set();
    windowsOf.set(target, windows);
    windows.add(recompute);
    travel.current.at = target instanceof Window ? target.scrollY : target.scrollTop;
    const position = () => (target instanceof Window ? target.scrollY : target.scrollTop);
    const follow = () => {
      const moving = travel.current;
      const at = position();
      if (at !== moving.at) {
        moving.sign = Math.sign(at - moving.at);
        moving.at = at;
        window.clearTimeout(moving.settle);
        moving.settle = window.setTimeout(() => {
          moving.sign = 0;
          recompute.current();
        }, settleMs);
      }
      flushSync(() => recompute.current());
    };
    // A scroll the browser animates (PageDown, a wheel) can step again after the frame's scroll
    // event and before it is painted; while one moves, each frame also checks before it paints.
    let chasing = 0;
    const chase = () => {
      chasing = 0;
      if (position() !== travel.current.at) follow();
      if (travel.current.sign !== 0) chasing = requestAnimationFrame(chase);
    };
    const onScroll = () => {
      follow();
      if (chasing === 0) chasing = requestAnimationFrame(chase);
    };
    target.addEventListener("scroll", onScroll, { passive: true });
    window.addEventListener("resize", follow);
    // End and Home go to the end and the start at once, with the rows there drawn before the
    // frame shows them; listened for on the window, after the page's own handlers had their say.
    const onKey = (event: KeyboardEvent) => {
      const pin = pinOf(event, scroller.current);
      if (pin === null) {
        pins.delete(target);
        return;
      }
      if (!pinningKeys.has(event)) {
        pinningKeys.add(event);
        event.preventDefault();
        pins.set(target, pin);
        place(target, pin);
      }
      flushSync(() => recompute.current());
    };
    const release = () => pins.delete(target);
    window.addEventListener("keydown", onKey);
    for (const kind of releasing) window.addEventListener(kind, release, { passive: true });
    const observer = typeof ResizeObserver === "function" ? new ResizeObserver(() => measure.current()) : null;
    observer?.observe(element);
    if (scroller.current) observer?.observe(scroller.current);
    return () => {
      target.removeEventListener("scroll", onScroll);
      cancelAnimationFrame(chasing);
      window.removeEventListener("resize", follow);
      window.removeEventListener("keydown", onKey);
      windows.delete(recompute);
      for (const kind of releasing) window.removeEventListener(kind, release);
      release();
      observer?.disconnect();
      window.clearTimeout(travel.current.settle);
    };
  }, []);

  // The card that takes the focus stays drawn; focus inside a card's dialog (a portal, outside
  // this element) changes nothing.
  const onFocus = (event: FocusEvent<HTMLElement>) => {
    const element = list.current;
    let child: Node | null = event.target;
    while (child && child.parentNode !== element) child = child.parentNode;
    if (!element || !child) return;
    const at = [...element.children].filter((other) => !other.classList.contains(spacerClass)).indexOf(child as Element);
    const item = drawn[at];
    if (item === undefined || focused.current === keys[item]) return;
    focused.current = keys[item];
    recompute.current();
  };
  const onBlur = (event: FocusEvent<HTMLElement>) => {
    const next = event.relatedTarget;
    if (!(next instanceof Node) || list.current?.contains(next)) return;
    focused.current = null;
    recompute.current();
  };

  // One flat list of children, so that a card keeps its element (and its focus) when the run of
  // rows that holds it joins another.
  const children: ReactNode[] = [];
  let next = 0;
  parts.forEach((part, at) => {
    if (part.kind === "spacer") {
      const Spacer = tag === "ul" ? "li" : "div";
      children.push(<Spacer key={`\0spacer-${at}`} className={spacerClass} aria-hidden="true" style={{ height: part.height }} />);
      return;
    }
    for (; next < drawn.length && drawn[next] < part.end * columns; next++) children.push(renderItem(drawn[next]));
  });

  const List = tag;
  return (
    <List ref={(element: HTMLElement | null) => void (list.current = element)} className={className} onFocus={onFocus} onBlur={onBlur}>
      {children}
    </List>
  );
}
