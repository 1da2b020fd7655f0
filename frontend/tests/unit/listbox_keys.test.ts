import { describe, expect, it } from "vitest";
import { listboxStep, type ListboxKey } from "../../src/components/widgets/listbox_keys";

const labels = ["Alpha", "Beta", "Bravo", "Charlie", "alpine"];
const press = (key: string, more: Partial<ListboxKey> = {}): ListboxKey => ({
  key,
  code: key.length === 1 ? `Key${key.toUpperCase()}` : key,
  shiftKey: false,
  ctrlKey: false,
  altKey: false,
  metaKey: false,
  ...more,
});

describe("the keys of an open drop-down list", () => {
  it.each([
    ["ArrowDown moves down", press("ArrowDown"), 1, { kind: "move", index: 2 }],
    ["ArrowDown stops at the last", press("ArrowDown"), 4, { kind: "move", index: 4 }],
    ["ArrowUp moves up", press("ArrowUp"), 2, { kind: "move", index: 1 }],
    ["ArrowUp stops at the first", press("ArrowUp"), 0, { kind: "move", index: 0 }],
    ["an arrow with none active starts at the first", press("ArrowUp"), -1, { kind: "move", index: 0 }],
    ["Home", press("Home"), 3, { kind: "move", index: 0 }],
    ["End", press("End"), 0, { kind: "move", index: 4 }],
    ["Enter picks the active option", press("Enter"), 3, { kind: "pick", index: 3 }],
    ["Space picks the active option", press(" ", { code: "Space" }), 1, { kind: "pick", index: 1 }],
    ["Enter with none active does nothing", press("Enter"), -1, null],
    ["Escape closes", press("Escape"), 2, { kind: "close" }],
    ["Tab leaves forwards", press("Tab"), 2, { kind: "leave", backwards: false }],
    ["Shift+Tab leaves backwards", press("Tab", { shiftKey: true }), 2, { kind: "leave", backwards: true }],
    // WebKitGTK's Shift+Tab.
    ["Shift+Tab told by its place", press("Unidentified", { code: "Tab", shiftKey: true }), 2, { kind: "leave", backwards: true }],
    ["a letter jumps to the next option with it", press("b"), 0, { kind: "move", index: 1 }],
    ["the same letter again goes on", press("b"), 1, { kind: "move", index: 2 }],
    ["a letter wraps round, whatever its case", press("A"), 0, { kind: "move", index: 4 }],
    ["a letter from none active", press("c"), -1, { kind: "move", index: 3 }],
    ["a letter no option starts with", press("z"), 1, null],
    ["a shortcut is not a letter", press("a", { ctrlKey: true }), 1, null],
    ["an unrelated key", press("F2"), 1, null],
  ] as const)("%s", (_name, key, active, step) => {
    expect(listboxStep(key, active, labels)).toEqual(step);
  });

  it("an empty list only closes or leaves", () => {
    expect(listboxStep(press("ArrowDown"), -1, [])).toBeNull();
    expect(listboxStep(press("Escape"), -1, [])).toEqual({ kind: "close" });
    expect(listboxStep(press("Tab"), -1, [])).toEqual({ kind: "leave", backwards: false });
  });
});
