// The dialog's source tabs in their order, and the accent each one paints the dialog in.
import type { CSSProperties } from "react";
import { sourceTabAccent } from "./source_tab_accent";

export type AddInstanceTab = "custom" | "modrinth" | "curseforge" | "packwiz" | "import";

export const tabOrder: readonly AddInstanceTab[] = ["custom", "modrinth", "curseforge", "packwiz", "import"];

export const isPlatformTab = (tab: AddInstanceTab): tab is "modrinth" | "curseforge" => tab === "modrinth" || tab === "curseforge";

/** Each tab's accent shades 300 to 700; Custom keeps the theme's. */
const tabAccents: Partial<Record<AddInstanceTab, string[]>> = {
  packwiz: ["#f9a8d4", "#f472b6", "#ec4899", "#db2777", "#be185d"],
  import: ["#93c5fd", "#60a5fa", "#3b82f6", "#2563eb", "#1d4ed8"],
};

export function accentStyle(tab: AddInstanceTab): CSSProperties | undefined {
  if (isPlatformTab(tab)) return sourceTabAccent(tab);
  const shades = tabAccents[tab];
  if (!shades) return undefined;
  return Object.fromEntries(shades.map((shade, index) => [`--color-vizad-${300 + index * 100}`, shade])) as CSSProperties;
}
