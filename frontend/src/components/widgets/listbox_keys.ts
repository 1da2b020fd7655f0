// What a key does in an open drop-down list: the arrows, Home and End move the active option,
// Enter or Space picks it, a letter jumps to the next option that starts with it, Escape closes
// without a change, and Tab closes the list and moves on from its control.
import { isTabKey } from "../focus_layer";

export type ListboxStep =
  | { kind: "move"; index: number }
  | { kind: "pick"; index: number }
  | { kind: "close" }
  | { kind: "leave"; backwards: boolean };

export interface ListboxKey {
  key: string;
  code: string;
  shiftKey: boolean;
  ctrlKey: boolean;
  altKey: boolean;
  metaKey: boolean;
}

/** The step a key takes from option `active` (-1: none) of options labelled `labels`; null: not the list's key. */
export function listboxStep(event: ListboxKey, active: number, labels: readonly string[]): ListboxStep | null {
  const count = labels.length;
  if (isTabKey(event)) return { kind: "leave", backwards: event.shiftKey };
  if (event.key === "Escape") return { kind: "close" };
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  if (count === 0) return null;
  switch (event.key) {
    case "ArrowDown":
      return { kind: "move", index: active < 0 ? 0 : Math.min(active + 1, count - 1) };
    case "ArrowUp":
      return { kind: "move", index: active < 0 ? 0 : Math.max(active - 1, 0) };
    case "Home":
      return { kind: "move", index: 0 };
    case "End":
      return { kind: "move", index: count - 1 };
    case "Enter":
    case " ":
      return active < 0 ? null : { kind: "pick", index: active };
  }
  // One printed character: the next option after the active one that starts with it.
  if ([...event.key].length !== 1 || event.key.trim() === "") return null;
  const letter = event.key.toLocaleLowerCase();
  for (let step = 1; step <= count; step++) {
    const index = (Math.max(active, -1) + step + count) % count;
    if (labels[index].trim().toLocaleLowerCase().startsWith(letter)) return { kind: "move", index };
  }
  return null;
}
