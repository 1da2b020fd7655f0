// The width of the play view's card column: chosen by dragging, kept in local storage, and
// otherwise wider when quick settings are pinned.
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { readStored, writeStored } from "../../storage";

export const columnWidthKey = "lx-play-sidebar-w";
export const minColumnWidth = 240;
export const maxColumnWidth = 560;

const bounded = (width: number) => Math.min(maxColumnWidth, Math.max(minColumnWidth, width));

/** The stored width, or 0 (not chosen) when absent, no number or out of range. */
export function storedColumnWidth(): number {
  const text = readStored(columnWidthKey);
  if (text === null || text.trim() === "") return 0;
  const width = Number(text);
  return Number.isFinite(width) && width >= minColumnWidth && width <= maxColumnWidth ? width : 0;
}

export function shownColumnWidth(chosen: number, hasPinned: boolean): number {
  if (chosen !== 0) return chosen;
  return hasPinned ? 300 : 248;
}

/** The width after dragging from `startX` to `x`: moving left widens the column. */
export function draggedWidth(startWidth: number, startX: number, x: number): number {
  return bounded(Math.round(startWidth + (startX - x)));
}

export function useColumnWidth() {
  const [width, setWidth] = useState(storedColumnWidth);
  const [dragging, setDragging] = useState(false);
  const column = useRef<HTMLDivElement | null>(null);
  // The running drag's end, so that leaving the view mid-drag drops its window listeners.
  const endDrag = useRef<(() => void) | null>(null);

  useEffect(() => {
    if (width !== 0) writeStored(columnWidthKey, String(width));
  }, [width]);
  useEffect(() => () => endDrag.current?.(), []);

  const startDrag = (event: ReactPointerEvent) => {
    event.preventDefault();
    const startX = event.clientX;
    const measured = column.current?.getBoundingClientRect().width ?? 0;
    const startWidth = measured > 0 ? measured : minColumnWidth;
    setDragging(true);
    const move = (next: PointerEvent) => setWidth(draggedWidth(startWidth, startX, next.clientX));
    const end = () => {
      endDrag.current = null;
      setDragging(false);
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", end);
      window.removeEventListener("pointercancel", end);
    };
    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", end);
    window.addEventListener("pointercancel", end);
    endDrag.current = end;
  };

  return { width, dragging, column, startDrag };
}
