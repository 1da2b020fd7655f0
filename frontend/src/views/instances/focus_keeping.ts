// The card of a windowed list that holds the keyboard's focus, which the window keeps drawn.
import type { FocusEvent, RefObject } from "react";
import { cardChildren } from "./window_children";

/**
 * The card that takes the focus stays drawn; focus inside a card's dialog (a portal, outside the
 * list's element) changes nothing.
 */
export function focusKeeping(
  list: RefObject<HTMLElement | null>,
  focused: RefObject<string | null>,
  drawn: readonly number[],
  keys: readonly string[],
  recompute: RefObject<() => void>,
) {
  const onFocus = (event: FocusEvent<HTMLElement>) => {
    const element = list.current;
    let child: Node | null = event.target;
    while (child && child.parentNode !== element) child = child.parentNode;
    if (!element || !child) return;
    const at = cardChildren(element).indexOf(child as Element);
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
  return { onFocus, onBlur };
}
