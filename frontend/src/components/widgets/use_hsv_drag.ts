// The colour popover's colour as hue, saturation and brightness: dragged on the square and on the
// hue bar, each move applied at once, and following a new colour from outside except during a drag.
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent } from "react";
import { hexToHsv, hsvToHex, normalHex, type Hsv } from "./color_math";

type DragTarget = "square" | "hue";

const startColor = "#1fbf63";

const unit = (value: number) => Math.min(1, Math.max(0, value));

export function useHsvDrag(color: string | null, onApply: (color: string) => void) {
  const square = useRef<HTMLDivElement | null>(null);
  const hueBar = useRef<HTMLDivElement | null>(null);
  const [hsv, setHsv] = useState<Hsv>(() => hexToHsv(color ?? startColor) ?? (hexToHsv(startColor) as Hsv));
  const dragging = useRef<DragTarget | null>(null);

  // An outside change moves the handles, except during a drag; the colour the handles already
  // give is no change (a grey keeps the hue it was dragged with).
  useEffect(() => {
    if (dragging.current || !color) return;
    const hex = normalHex(color);
    if (!hex || hex === hsvToHex(hsv)) return;
    const next = hexToHsv(hex);
    if (next) setHsv(next);
    // Only a new colour from outside counts: the handles' own moves are not followed back.
  }, [color]);

  const use = (next: Hsv) => {
    setHsv(next);
    onApply(hsvToHex(next));
  };

  const follow = (target: DragTarget, x: number, y: number, from: Hsv) => {
    const element = target === "square" ? square.current : hueBar.current;
    if (!element) return from;
    const rect = element.getBoundingClientRect();
    const fx = rect.width > 0 ? unit((x - rect.left) / rect.width) : 0;
    const fy = rect.height > 0 ? unit((y - rect.top) / rect.height) : 0;
    const next = target === "square" ? { ...from, s: fx, v: 1 - fy } : { ...from, h: fx * 360 };
    use(next);
    return next;
  };

  const startDrag = (target: DragTarget) => (event: ReactPointerEvent) => {
    event.preventDefault();
    dragging.current = target;
    let latest = follow(target, event.clientX, event.clientY, hsv);
    const move = (moved: PointerEvent) => {
      latest = follow(target, moved.clientX, moved.clientY, latest);
    };
    const stop = () => {
      dragging.current = null;
      window.removeEventListener("pointermove", move);
      window.removeEventListener("pointerup", stop);
      window.removeEventListener("pointercancel", stop);
    };
    window.addEventListener("pointermove", move);
    window.addEventListener("pointerup", stop);
    window.addEventListener("pointercancel", stop);
  };

  return { hsv, setHsv, square, hueBar, startDrag };
}
