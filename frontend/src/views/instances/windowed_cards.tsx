// A section's card list drawn as a window over its rows (card_window.ts): the rows in and near the
// view of the area that scrolls it, each row measured once it is drawn. The card that holds the
// keyboard's focus stays drawn with the rows beside it, so Tab always reaches a drawn card, which
// the browser then scrolls into view, and the window follows.
import { useRef, type ReactNode } from "react";
import { drawnItems, type CardLayout } from "./card_window";
import { focusKeeping } from "./focus_keeping";
import { useFoldWait } from "./use_fold_wait";
import { useRowMeasure } from "./use_row_measure";
import { useScrollFollow } from "./use_scroll_follow";
import { useWindowPlan, type ListGeometry } from "./use_window_plan";
import { windowChildren } from "./window_children";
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

/** What is drawn before anything is measured: about a screen of cards, in one column's terms. */
const firstItems = 24;

export function WindowedCards({ className, layout, keys, renderItem, shown = true, keep = [], geometry, list: tag = "div" }: WindowedCardsProps) {
  const list = useRef<HTMLElement | null>(null);
  const scroller = useRef<HTMLElement | null>(null);
  const focused = useRef<string | null>(null);
  const folding = useRef(false);
  const travel = useRef({ at: 0, sign: 0, settle: 0 });
  const refs = { list, scroller, focused, folding, travel };
  const { plan, heights, recompute } = useWindowPlan(refs, { layout, keys, shown, keep, geometry });

  const count = keys.length;
  const columns = plan?.columns ?? 1;
  const parts = plan?.parts ?? [{ kind: "rows", first: 0, end: Math.min(count, firstItems) }];
  const drawn = drawnItems(parts, columns, count);

  useFoldWait(refs, shown, recompute);
  const measure = useRowMeasure(refs, heights, recompute, { plan, drawn, keys, layout });
  useScrollFollow(refs, recompute, measure);

  const { onFocus, onBlur } = focusKeeping(list, focused, drawn, keys, recompute);
  const children = windowChildren(parts, drawn, columns, tag, renderItem);

  const List = tag;
  return (
    <List ref={(element: HTMLElement | null) => void (list.current = element)} className={className} onFocus={onFocus} onBlur={onBlur}>
      {children}
    </List>
  );
}
