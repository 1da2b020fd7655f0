// A press outside a popup closes it: a mouse press or a right click anywhere but on the popup and
// on the element that opened it, whose own press is its toggle.
import { useEffect, type RefObject } from "react";

export function useOutsidePress(popup: RefObject<HTMLElement | null>, anchor: HTMLElement | null | undefined, onClose: () => void) {
  useEffect(() => {
    const outside = (event: MouseEvent) => {
      const target = event.target;
      if (!(target instanceof Node) || popup.current?.contains(target) || anchor?.contains(target)) return;
      onClose();
    };
    document.addEventListener("mousedown", outside, true);
    document.addEventListener("contextmenu", outside, true);
    return () => {
      document.removeEventListener("mousedown", outside, true);
      document.removeEventListener("contextmenu", outside, true);
    };
  }, [anchor, onClose]);
}
