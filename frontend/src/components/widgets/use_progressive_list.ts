// Renders a long list in steps: the first step at once, one more step per animation frame.
import { useEffect, useMemo, useState } from "react";
import { progressiveStep } from "./constants";

export function useProgressiveList<T>(items: readonly T[], step: number = progressiveStep, resetKey: string = ""): { shown: T[]; hasMore: boolean } {
  const [state, setState] = useState({ count: step, step, resetKey });
  // A new key or step starts over within this render, so no frame shows the old count.
  let count = state.count;
  if (state.step !== step || state.resetKey !== resetKey) {
    count = step;
    setState({ count, step, resetKey });
  }

  const total = items.length;
  useEffect(() => {
    if (count >= total) return;
    const frame = requestAnimationFrame(() => setState((current) => ({ ...current, count: current.count + current.step })));
    return () => cancelAnimationFrame(frame);
  }, [count, total]);

  const shown = useMemo(() => items.slice(0, count), [items, count]);
  return { shown, hasMore: count < total };
}
