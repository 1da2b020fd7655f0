// One element with a click action and a double-click action (a card's or folder's name): the
// click waits 220 ms so that a double-click does not also select.
import { useEffect, useRef } from "react";

export const doubleClickWait = 220;

export interface ClickOrDouble {
  onClick: () => void;
  onDoubleClick: () => void;
}

export function useClickOrDoubleClick(click: () => void, double: () => void, enabled: boolean): ClickOrDouble {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const actions = useRef({ click, double });
  actions.current = { click, double };

  const stop = () => {
    if (timer.current === null) return false;
    clearTimeout(timer.current);
    timer.current = null;
    return true;
  };
  useEffect(() => () => void stop(), []);

  return {
    onClick: () => {
      if (!enabled) {
        actions.current.click();
        return;
      }
      // The second click of a double-click only cancels the first.
      if (stop()) return;
      timer.current = setTimeout(() => {
        timer.current = null;
        actions.current.click();
      }, doubleClickWait);
    },
    onDoubleClick: () => {
      if (!enabled) return;
      stop();
      actions.current.double();
    },
  };
}
