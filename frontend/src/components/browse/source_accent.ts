// The platforms' own colours as accent tokens, for a part of the page shown in a source's colours.
// Handed as a style so that popups drawn at the page's top level (drop-down lists) take them too.
import type { CSSProperties } from "react";

const palettes = {
  curseforge: {
    dark: ["#ffb591", "#f58c6b", "#f16436", "#d8521f", "#a83f17"],
    light: ["#c2410c", "#c2410c", "#ea580c", "#c2410c", "#9a3412"],
  },
  modrinth: {
    dark: ["#5fe393", "#34d27a", "#1fbf63", "#18a153", "#14803f"],
    light: ["#15803d", "#15803d", "#1bbf5f", "#15a34a", "#0e7a37"],
  },
};

const steps = ["300", "400", "500", "600", "700"];

/** The accent scale of a source (`curseforge`, else Modrinth) for the dark or the light theme. */
export function sourceAccentStyle(source: string, light: boolean): CSSProperties {
  const palette = palettes[source === "curseforge" ? "curseforge" : "modrinth"][light ? "light" : "dark"];
  return Object.fromEntries(steps.map((step, index) => [`--color-vizad-${step}`, palette[index]])) as CSSProperties;
}
