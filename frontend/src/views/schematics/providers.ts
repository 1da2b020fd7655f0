// The schematic providers' names and colours. A part of the page that shows a provider's content
// redefines the accent scale on its own element; an unknown provider takes CreateMod's colours.
import type { CSSProperties } from "react";
import { schematicsTexts } from "../../i18n/fixed_texts";

const labels: Readonly<Record<string, string>> = schematicsTexts.providerLabels;

/** The provider's name, or null for a source that is no provider. */
export const knownProviderLabel = (id: string): string | null => (Object.hasOwn(labels, id) ? labels[id] : null);

/** For badges: the provider's name, else the source id itself. */
export const providerLabel = (id: string): string => knownProviderLabel(id) ?? id;

type Palette = readonly [string, string, string, string, string];

const palettes: Readonly<Record<string, { dark: Palette; light: Palette }>> = {
  createmod: {
    dark: ["#93c5fd", "#60a5fa", "#3b82f6", "#2563eb", "#1d4ed8"],
    light: ["#1d4ed8", "#2563eb", "#3b82f6", "#2563eb", "#1e40af"],
  },
  "minecraft-schematics": {
    dark: ["#d8b4fe", "#c084fc", "#a855f7", "#9333ea", "#7e22ce"],
    light: ["#7e22ce", "#9333ea", "#a855f7", "#7e22ce", "#581c87"],
  },
  abfielder: {
    dark: ["#fca5a5", "#f87171", "#ef4444", "#dc2626", "#b91c1c"],
    light: ["#b91c1c", "#dc2626", "#ef4444", "#b91c1c", "#7f1d1d"],
  },
};

const steps = ["300", "400", "500", "600", "700"];

/** The provider's accent scale for the light or the dark theme, as a style for its element. */
export function providerAccentStyle(provider: string, light: boolean): CSSProperties {
  const palette = (Object.hasOwn(palettes, provider) ? palettes[provider] : palettes.createmod)[light ? "light" : "dark"];
  return Object.fromEntries(steps.map((step, index) => [`--color-vizad-${step}`, palette[index]])) as CSSProperties;
}
