// Which rows of a section's cards are drawn: those in and near the view, and the rows around a
// card that the keyboard or a drag holds; spacers of the rows' heights stand for the rest, so that
// the scroll height stays what the whole list would give.

export type CardLayout = "grid" | "compact";

// The card lists' geometry as instances.css lays it out: grid tracks of at least 190 px with
// 12 px gaps, compact rows 4 px apart.
export const gridCardMinWidth = 190;
export const gridGap = 12;
export const compactGap = 4;
// Heights before a row is measured: a grid card's body and borders under its 16:9 banner (name,
// loader and version, main button; no tags), and a compact row.
export const gridCardBodyHeight = 98;
export const compactRowHeight = 60;

/**
 * How far beyond each edge of the view rows are drawn, as a share of the view's height: the
 * window follows every scroll before the frame is painted, so a little is enough.
 */
export const overscanShare = 0.125;
/**
 * The overscan ahead of a scroll that is moving: a scroll the browser animates (PageDown, a fast
 * wheel) can move the view again before the window has followed its last step.
 */
export const leadShare = 0.5;

/** How far beyond the view's top and bottom rows are drawn, for a scroll moving by `travel` (its sign). */
export function overscanOf(height: number, travel = 0): { above: number; below: number } {
  const share = (ahead: boolean) => Math.max(0, height) * (ahead ? leadShare : overscanShare);
  return { above: share(travel < 0), below: share(travel > 0) };
}

/** The grid's track count for a list this wide (what `repeat(auto-fill, minmax(190px, 1fr))` gives). */
export function columnsFor(layout: CardLayout, width: number): number {
  if (layout === "compact") return 1;
  return Math.max(1, Math.floor((width + gridGap) / (gridCardMinWidth + gridGap)));
}

export function gapFor(layout: CardLayout): number {
  return layout === "grid" ? gridGap : compactGap;
}

/** A row's height until one is measured: a grid card's banner is 9/16 as high as it is wide. */
export function estimatedRowHeight(layout: CardLayout, width: number, columns: number): number {
  if (layout === "compact") return compactRowHeight;
  const banner = Math.max(0, (width - (columns - 1) * gridGap) / columns - 2);
  return (banner * 9) / 16 + gridCardBodyHeight;
}

/** A run of drawn rows [first, end), or a spacer standing for rows that are not drawn. */
export type WindowPart = { kind: "rows"; first: number; end: number } | { kind: "spacer"; height: number };

export interface WindowInput {
  /** Items of the list (cards and tiles), `columns` to a row. */
  count: number;
  columns: number;
  gap: number;
  /** A row's height: measured, else the estimate. */
  rowHeight: (row: number) => number;
  /** The view's top and bottom in the list's own coordinates; null where nothing is laid out. */
  view: { top: number; bottom: number } | null;
  /** Items drawn wherever they are, each with the rows before and after it. */
  kept: readonly number[];
  /** The way the view is moving: below zero up, above zero down, zero at rest. */
  travel?: number;
}

type Range = { first: number; end: number };

/** The rows that meet the view widened by the overscan, or none when the list lies outside it. */
function rowsInView(input: WindowInput, rows: number): Range | null {
  const { view, gap, rowHeight } = input;
  if (view === null) return { first: 0, end: rows };
  const overscan = overscanOf(view.bottom - view.top, input.travel);
  const from = view.top - overscan.above;
  const to = view.bottom + overscan.below;
  let first = -1;
  let top = 0;
  for (let row = 0; row < rows; row++) {
    const bottom = top + rowHeight(row);
    if (top > to) return first < 0 ? null : { first, end: row };
    if (first < 0 && bottom >= from) first = row;
    top = bottom + gap;
  }
  return first < 0 ? null : { first, end: rows };
}

/** Sorted ranges with overlapping or touching ones joined. */
function joined(ranges: Range[]): Range[] {
  const out: Range[] = [];
  for (const range of [...ranges].sort((a, b) => a.first - b.first)) {
    const last = out[out.length - 1];
    if (last && range.first <= last.end) last.end = Math.max(last.end, range.end);
    else out.push({ ...range });
  }
  return out;
}

/** The height that rows [first, end) and the gaps between them take. */
export function rowsHeight(first: number, end: number, rowHeight: (row: number) => number, gap: number): number {
  let height = 0;
  for (let row = first; row < end; row++) height += rowHeight(row);
  return end > first ? height + (end - first - 1) * gap : 0;
}

/**
 * What to draw: runs of rows with spacers between and around them. A spacer is a row of the list
 * itself, so the list's own gap beside it stands for one of the gaps it replaces.
 */
export function cardWindow(input: WindowInput): WindowPart[] {
  const columns = Math.max(1, input.columns);
  const rows = Math.ceil(input.count / columns);
  if (rows === 0) return [];
  const ranges: Range[] = [];
  const seen = rowsInView(input, rows);
  if (seen) ranges.push(seen);
  for (const item of input.kept) {
    if (item < 0 || item >= input.count) continue;
    const row = Math.floor(item / columns);
    ranges.push({ first: Math.max(0, row - 1), end: Math.min(rows, row + 2) });
  }
  const parts: WindowPart[] = [];
  let next = 0;
  for (const range of joined(ranges)) {
    if (range.first > next) parts.push({ kind: "spacer", height: rowsHeight(next, range.first, input.rowHeight, input.gap) });
    parts.push({ kind: "rows", first: range.first, end: range.end });
    next = range.end;
  }
  if (next < rows) parts.push({ kind: "spacer", height: rowsHeight(next, rows, input.rowHeight, input.gap) });
  return parts;
}

/** The items that `parts` draws, in order. */
export function drawnItems(parts: readonly WindowPart[], columns: number, count: number): number[] {
  const items: number[] = [];
  for (const part of parts) {
    if (part.kind !== "rows") continue;
    for (let item = part.first * columns; item < Math.min(count, part.end * columns); item++) items.push(item);
  }
  return items;
}

/** Whether two windows draw the same and their spacers differ by less than a pixel. */
export function sameWindow(a: readonly WindowPart[], b: readonly WindowPart[]): boolean {
  return (
    a.length === b.length &&
    a.every((part, at) => {
      const other = b[at];
      if (part.kind === "rows") return other.kind === "rows" && other.first === part.first && other.end === part.end;
      return other.kind === "spacer" && Math.abs(other.height - part.height) < 1;
    })
  );
}
