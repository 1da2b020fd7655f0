// The keyboard in a menu drawn in a portal, far from its button in the tab order: the menu takes
// the focus on opening (its first entry), the arrows, Home and End move between its entries, Tab
// closes it as a press outside does, and once it is gone the focus goes back to where it was
// when the menu opened, unless the chosen entry has put it somewhere else meanwhile.
import { useEffect, useRef, type RefObject } from "react";
import { isTabKey } from "../focus_layer";

export function useMenuKeys(menu: RefObject<HTMLElement | null>, onClose: () => void): void {
  const close = useRef(onClose);
  close.current = onClose;

  useEffect(() => {
    const element = menu.current;
    if (!element) return;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const entries = () => [...element.querySelectorAll<HTMLElement>('[role="menuitem"]:not(:disabled)')];
    // Whether the focus is in the menu; its removal takes the focus along to no element at all,
    // which only a move to another element tells apart.
    let focused = false;
    const onFocusIn = () => (focused = true);
    const onFocusOut = (event: FocusEvent) => {
      if (event.relatedTarget instanceof Node && !element.contains(event.relatedTarget)) focused = false;
    };
    const onKey = (event: KeyboardEvent) => {
      if (isTabKey(event)) {
        event.preventDefault();
        close.current();
        return;
      }
      const list = entries();
      const at = list.findIndex((entry) => entry === document.activeElement);
      const steps: Record<string, number> = { ArrowDown: at + 1, ArrowUp: (at <= 0 ? list.length : at) - 1, Home: 0, End: list.length - 1 };
      if (!(event.key in steps) || list.length === 0) return;
      event.preventDefault();
      list[steps[event.key] % list.length].focus({ preventScroll: true });
    };
    element.addEventListener("focusin", onFocusIn);
    element.addEventListener("focusout", onFocusOut);
    element.addEventListener("keydown", onKey);
    entries()[0]?.focus({ preventScroll: true });
    return () => {
      element.removeEventListener("focusin", onFocusIn);
      element.removeEventListener("focusout", onFocusOut);
      element.removeEventListener("keydown", onKey);
      const lost = document.activeElement === null || document.activeElement === document.body;
      if (focused && lost && opener?.isConnected) opener.focus({ preventScroll: true });
    };
  }, [menu]);
}
