// The page's own tooltips: every element with a `title` shows it after a delay, in place of the
// browser's. One set of page-wide listeners serves every element; at most one is tracked. A
// tracked element keeps its title off until the pointer leaves it (or the page): a press,
// scroll or key only hides our tooltip, so the browser's never opens under the pointer.
import { useLayoutEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { popupMargin } from "./constants";
import { useTitleTooltips } from "./use_title_tooltips";

export function TooltipLayer() {
  const shown = useTitleTooltips();
  const box = useRef<HTMLDivElement | null>(null);

  // Kept inside the window horizontally once its width is known.
  const [shift, setShift] = useState(0);
  useLayoutEffect(() => {
    const element = box.current;
    if (!shown || !element) {
      setShift(0);
      return;
    }
    const width = element.offsetWidth;
    const left = shown.place.x - width / 2;
    const right = shown.place.x + width / 2;
    if (left < popupMargin) setShift(popupMargin - left);
    else if (right > window.innerWidth - popupMargin) setShift(window.innerWidth - popupMargin - right);
    else setShift(0);
  }, [shown]);

  if (!shown) return null;
  const { placement, x, y } = shown.place;
  const style =
    placement === "below"
      ? { left: x + shift, top: y }
      : { left: x + shift, bottom: window.innerHeight - y };
  return createPortal(
    <div ref={box} className={`tooltip tip-fade ${placement}`} role="tooltip" data-placement={placement} style={style}>
      {shown.text}
    </div>,
    document.body,
  );
}
