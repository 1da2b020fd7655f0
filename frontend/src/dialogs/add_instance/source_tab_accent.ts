// A platform tab's accent tokens for the theme shown now (the light theme has its own shades).
import type { CSSProperties } from "react";
import { sourceAccentStyle } from "../../components/browse";

export function sourceTabAccent(source: string): CSSProperties {
  return sourceAccentStyle(source, document.documentElement.classList.contains("theme-light"));
}
