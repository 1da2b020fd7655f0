// The viewer's keys, outside fields: Escape closes it, the left and right arrows step through the
// shown list. The handler reads the latest close and step.
import { useEffect, useRef } from "react";

const typing = (target: EventTarget | null) =>
  target instanceof HTMLElement && (target.isContentEditable || ["INPUT", "TEXTAREA", "SELECT"].includes(target.tagName));

export function useViewerKeys(close: () => void, onStep: (step: number) => void) {
  const keys = useRef({ close, onStep });
  keys.current = { close, onStep };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (typing(event.target)) return;
      if (event.key === "Escape") {
        event.stopPropagation();
        keys.current.close();
      } else if (event.key === "ArrowLeft") {
        event.preventDefault();
        keys.current.onStep(-1);
      } else if (event.key === "ArrowRight") {
        event.preventDefault();
        keys.current.onStep(1);
      }
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, []);
}
