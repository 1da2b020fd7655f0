// A dialog's exit: the first close request starts the exit animation and runs the close handler
// once after the delay; later requests (a second Escape, a click during the fade) are ignored.
import { useCallback, useEffect, useRef, useState } from "react";
import { dialogExitDelay } from "./constants";

export function useDelayedClose(onClose: () => void, delay: number = dialogExitDelay): { closing: boolean; close: () => void } {
  const [closing, setClosing] = useState(false);
  const started = useRef(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  // The handler as of the latest render, so that a new closure passed by the dialog is the one run.
  const handler = useRef(onClose);
  handler.current = onClose;

  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );

  const close = useCallback(() => {
    if (started.current) return;
    started.current = true;
    setClosing(true);
    timer.current = setTimeout(() => {
      timer.current = null;
      handler.current();
    }, delay);
  }, [delay]);

  return { closing, close };
}
