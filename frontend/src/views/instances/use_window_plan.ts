// Which rows of a windowed list are drawn: the window worked out again from the list's width, the
// rows measured so far, the view of its scrolling area, the kept cards and the way it scrolls.
import { useRef, useState, type RefObject } from "react";
import {
  cardWindow,
  columnsFor,
  estimatedRowHeight,
  gapFor,
  rowsHeight,
  sameWindow,
  type CardLayout,
  type WindowPart,
} from "./card_window";
import { viewOf } from "./scroll_area";

export interface ListGeometry {
  columns: number;
  gap: number;
  /** A row's height until it is measured. */
  estimate: number;
}

export type Plan = { columns: number; parts: WindowPart[] };

/** Row heights by the keys of the row's items, for one width, layout, track count and gap, and the height of a row not measured yet. */
export interface RowHeights {
  width: number;
  layout: CardLayout;
  columns: number;
  gap: number;
  byRow: Map<string, number>;
  estimate: number;
}

/** The list's element records, which the window's listeners and measures share. */
export interface WindowRefs {
  list: RefObject<HTMLElement | null>;
  scroller: RefObject<HTMLElement | null>;
  /** The key of the card that holds the keyboard's focus. */
  focused: RefObject<string | null>;
  /** A fold around the list still moves: the list keeps its cards until it ends. */
  folding: RefObject<boolean>;
  /** The way the area last scrolled, until it has been still for a moment. */
  travel: RefObject<{ at: number; sign: number; settle: number }>;
}

export interface WindowInputs {
  layout: CardLayout;
  keys: readonly string[];
  shown: boolean;
  keep: readonly string[];
  geometry?: (list: HTMLElement, width: number) => ListGeometry;
}

function cardGeometry(layout: CardLayout, width: number): ListGeometry {
  const columns = columnsFor(layout, width);
  return { columns, gap: gapFor(layout), estimate: estimatedRowHeight(layout, width, columns) };
}

/** The key of a row: the keys of its items. */
export const rowKey = (row: number, across: number, of: readonly string[]) => of.slice(row * across, (row + 1) * across).join("\n");

export function useWindowPlan(refs: WindowRefs, inputs: WindowInputs) {
  const { list, scroller, focused, folding, travel } = refs;
  const { layout } = inputs;
  const heights = useRef<RowHeights>({ width: -1, layout, columns: 0, gap: 0, byRow: new Map<string, number>(), estimate: 0 });
  const [plan, setPlan] = useState<Plan | null>(null);
  const latest = useRef(inputs);
  latest.current = inputs;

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
  return { plan, heights, recompute };
}
