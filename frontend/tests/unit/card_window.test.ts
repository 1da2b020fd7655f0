import { describe, expect, it } from "vitest";
import {
  cardWindow,
  columnsFor,
  drawnItems,
  estimatedRowHeight,
  rowsHeight,
  sameWindow,
  type WindowInput,
  type WindowPart,
} from "../../src/views/instances/card_window";

describe("columnsFor and estimatedRowHeight follow the library's CSS", () => {
  it.each([
    ["grid", 0, 1],
    ["grid", 391, 1],
    ["grid", 392, 2],
    ["grid", 889, 4],
    ["grid", 1289, 6],
    ["compact", 1289, 1],
  ] as const)("%s at %i px: %i columns", (layout, width, columns) => {
    expect(columnsFor(layout, width)).toBe(columns);
  });

  it.each([
    // Measured in the browser: 889 px give four cards 216.83 px high, 1289 px six of 212.08 px.
    ["grid", 889, 4, 216.83],
    ["grid", 1289, 6, 212.08],
    ["compact", 889, 1, 60],
  ] as const)("%s at %i px in %i columns: rows of %f px", (layout, width, columns, height) => {
    expect(estimatedRowHeight(layout, width, columns)).toBeCloseTo(height, 1);
  });
});

// 100 items, four to a row: 25 rows of 100 px with 10 px gaps, 2740 px in all.
const base: WindowInput = { count: 100, columns: 4, gap: 10, rowHeight: () => 100, view: { top: 0, bottom: 400 }, kept: [] };
const rows = (first: number, end: number): WindowPart => ({ kind: "rows", first, end });
const spacer = (height: number): WindowPart => ({ kind: "spacer", height });

describe("cardWindow", () => {
  it.each<[string, Partial<WindowInput>, WindowPart[]]>([
    ["nothing to draw", { count: 0 }, []],
    ["no layout to measure: every row", { view: null }, [rows(0, 25)]],
    // The view widened by an eighth of its height on each side: -50 to 450.
    ["the top of the list", {}, [rows(0, 5), spacer(2190)]],
    ["the middle: 1050 to 1550", { view: { top: 1100, bottom: 1500 } }, [spacer(980), rows(9, 15), spacer(1090)]],
    // Moving, half a view is drawn ahead: 1050 to 1700 going down, 900 to 1550 going up.
    ["the middle, scrolling down", { view: { top: 1100, bottom: 1500 }, travel: 1 }, [spacer(980), rows(9, 16), spacer(980)]],
    ["the middle, scrolling up", { view: { top: 1100, bottom: 1500 }, travel: -1 }, [spacer(870), rows(8, 15), spacer(1090)]],
    ["the end: 2350 to 2850", { view: { top: 2400, bottom: 2800 } }, [spacer(2300), rows(21, 25)]],
    ["the list below the view", { view: { top: -2000, bottom: -1600 } }, [spacer(2740)]],
    ["the list above the view", { view: { top: 3000, bottom: 3400 } }, [spacer(2740)]],
    ["a partial last row", { count: 10 }, [rows(0, 3)]],
    ["one column", { count: 30, columns: 1 }, [rows(0, 5), spacer(2740)]],
    // Item 60 sits in row 15: rows 14 to 16 stay drawn.
    ["a kept card far away", { kept: [60] }, [rows(0, 5), spacer(980), rows(14, 17), spacer(870)]],
    ["a kept card next to the view joins it", { kept: [21] }, [rows(0, 7), spacer(1970)]],
    [
      "kept cards at both ends",
      { view: { top: 1100, bottom: 1500 }, kept: [0, 99] },
      [rows(0, 2), spacer(760), rows(9, 15), spacer(870), rows(23, 25)],
    ],
    ["a kept key that is not in the list", { kept: [-1, 100] }, [rows(0, 5), spacer(2190)]],
  ])("%s", (_, change, parts) => {
    expect(cardWindow({ ...base, ...change })).toEqual(parts);
  });

  it("spacers add the measured rows they stand for, and the rows plus spacers keep the list's height", () => {
    const heights = [100, 124, 100, 148, 100, 100, 124, 100];
    const rowHeight = (row: number) => heights[row];
    const parts = cardWindow({ ...base, count: 32, rowHeight, view: { top: 480, bottom: 680 } });
    expect(parts).toEqual([spacer(324 + 2 * 10), rows(3, 6), spacer(224 + 10)]);
    // Each spacer is a row of the list, with the list's gap beside it.
    const drawnHeight = rowsHeight(3, 6, rowHeight, 10);
    const total = parts.reduce((sum, part) => sum + (part.kind === "spacer" ? part.height : 0), drawnHeight) + 2 * 10;
    expect(total).toBe(rowsHeight(0, 8, rowHeight, 10));
  });
});

describe("drawnItems and sameWindow", () => {
  it("lists the items of the runs, the last row only as far as the list goes", () => {
    expect(drawnItems([rows(0, 1), spacer(500), rows(2, 3)], 4, 10)).toEqual([0, 1, 2, 3, 8, 9]);
  });

  it.each<[WindowPart[], WindowPart[], boolean]>([
    [[rows(0, 5), spacer(2190)], [rows(0, 5), spacer(2190.4)], true],
    [[rows(0, 5), spacer(2190)], [rows(0, 5), spacer(2191)], false],
    [[rows(0, 5), spacer(2190)], [rows(0, 6), spacer(2080)], false],
    [[spacer(2740)], [rows(0, 25)], false],
  ])("%j against %j: %s", (a, b, same) => {
    expect(sameWindow(a, b)).toBe(same);
  });
});
