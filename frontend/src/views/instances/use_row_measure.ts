// Measures the rows drawn, keeps what rows above the view added to the height still in place (the
// page's scroll anchoring, where it has any, is off for the list), then lets the window follow:
// after every commit, and when a drawn row changes its height on its own (a row that unfolds).
import { useLayoutEffect, useRef, type RefObject } from "react";
import type { CardLayout } from "./card_window";
import { pins, place, viewOf, windowsOf } from "./scroll_area";
import { rowKey, type Plan, type RowHeights, type WindowRefs } from "./use_window_plan";
import { cardChildren } from "./window_children";

export interface DrawnRows {
  plan: Plan | null;
  drawn: readonly number[];
  keys: readonly string[];
  layout: CardLayout;
}

/** Answers the measure, which the list's resize observer runs as well. */
export function useRowMeasure(
  { list, scroller }: Pick<WindowRefs, "list" | "scroller">,
  heights: RefObject<RowHeights>,
  recompute: RefObject<() => void>,
  now: DrawnRows,
): RefObject<() => void> {
  const drawnNow = useRef(now);
  drawnNow.current = now;
  const measure = useRef(() => {});
  measure.current = () => {
    const { plan, drawn, keys, layout } = drawnNow.current;
    const element = list.current;
    const cache = heights.current;
    if (element && plan && cache.width === element.offsetWidth && cache.layout === layout && cache.columns === plan.columns) {
      const children = cardChildren(element);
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
  return measure;
}
