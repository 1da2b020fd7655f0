// Whether the light theme is shown: the root element carries its class, set by the appearance.
import { useSyncExternalStore } from "react";

const isLight = () => document.documentElement.classList.contains("theme-light");

function follow(onChange: () => void): () => void {
  if (typeof MutationObserver === "undefined") return () => undefined;
  const observer = new MutationObserver(onChange);
  observer.observe(document.documentElement, { attributes: true, attributeFilter: ["class"] });
  return () => observer.disconnect();
}

export function useLightTheme(): boolean {
  return useSyncExternalStore(follow, isLight, () => false);
}
