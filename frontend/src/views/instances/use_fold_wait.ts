// A list folded away keeps its cards while what folds it moves (a folder's collapse), then draws
// none.
import { useLayoutEffect, useRef, type RefObject } from "react";
import type { WindowRefs } from "./use_window_plan";

export function useFoldWait({ list, folding }: Pick<WindowRefs, "list" | "folding">, shown: boolean, recompute: RefObject<() => void>) {
  const wasShown = useRef(shown);
  useLayoutEffect(() => {
    const element = list.current;
    if (wasShown.current && !shown && element && typeof document.getAnimations === "function") {
      const around = document.getAnimations().filter((animation) => {
        const target = animation.effect instanceof KeyframeEffect ? animation.effect.target : null;
        return target !== null && target !== element && target.contains(element);
      });
      if (around.length > 0) {
        folding.current = true;
        void Promise.all(around.map((animation) => animation.finished.catch(() => undefined))).then(() => {
          folding.current = false;
          recompute.current();
        });
      }
    }
    wasShown.current = shown;
  }, [shown]);
}
