// The window's look, set on the document from the settings.
import { useEffect } from "react";
import type { LauncherSettings } from "../api/types";
import { applyAccent, applyAppearance } from "../theme/appearance";

/** The look follows the settings ("system" while they are not loaded). */
export function useAppearance(settings: LauncherSettings | null) {
  const theme = settings?.theme ?? null;
  const reduceMotion = settings?.reduce_motion === true;
  const highContrast = settings?.high_contrast === true;
  const accent = settings?.accent_color ?? null;
  useEffect(
    () => applyAppearance(document.documentElement, { theme, reduceMotion, highContrast }),
    [theme, reduceMotion, highContrast],
  );
  useEffect(() => applyAccent(document.documentElement, accent), [accent]);
}
