// A screenshot copied to the clipboard: a toast tells the outcome, and "Copied" stands on the
// button for a moment after a copy.
import { useEffect, useRef, useState } from "react";
import { copyImage, fileSrc } from "../../api/shell";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";

/** How long "Copied" stands after a copy. */
export const copiedFor = 1500;

export function useCopyImage(path: string) {
  const t = useT();
  const [copied, setCopied] = useState(false);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (copiedTimer.current !== null) clearTimeout(copiedTimer.current);
    },
    [],
  );

  // Straight from the click: the clipboard write must count as part of it.
  const copy = () => {
    void copyImage(fileSrc(path)).then((written) => {
      if (!written) {
        toast(t("screenshots.copyFailed"), "error");
        return;
      }
      toast(t("screenshots.copiedToast"), "success");
      setCopied(true);
      if (copiedTimer.current !== null) clearTimeout(copiedTimer.current);
      copiedTimer.current = setTimeout(() => {
        copiedTimer.current = null;
        setCopied(false);
      }, copiedFor);
    });
  };
  return { copied, copy };
}
