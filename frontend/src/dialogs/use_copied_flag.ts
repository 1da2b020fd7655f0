// A copy button's "Copied" state: on for 1.5 s after each copy, off again when the dialog closes.
import { useCallback, useEffect, useRef, useState } from "react";

export const copiedShownFor = 1500;

export function useCopiedFlag(): { copied: boolean; showCopied: () => void } {
  const [copied, setCopied] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );
  const showCopied = useCallback(() => {
    if (timer.current !== null) clearTimeout(timer.current);
    setCopied(true);
    timer.current = setTimeout(() => {
      timer.current = null;
      setCopied(false);
    }, copiedShownFor);
  }, []);
  return { copied, showCopied };
}
