// The theme catalogue and the accent palette: the ids that settings may hold, each theme's own
// accent, and the fixed swatches.

/** Every theme id, in the order of the registry's list and its error message. */
export const themeIds = [
  "system",
  "vizad-dark",
  "vizad-light",
  "vizad-grey",
  "vizad-ocean",
  "vizad-mocha",
  "vizad-nord",
  "vizad-rose",
  "vizad-amethyst",
  "vizad-crimson",
  "vizad-forest",
] as const;

export type ThemeId = (typeof themeIds)[number];

export interface ThemeChoice {
  id: ThemeId;
  /** Message key of the theme's name. */
  labelKey: string;
  accent: string | null;
}

/** The themes in the order the pickers list them, with their names and own accents. */
export const themeChoices: readonly ThemeChoice[] = [
  { id: "system", labelKey: "theme.matchSystem", accent: null },
  { id: "vizad-grey", labelKey: "theme.grey", accent: null },
  { id: "vizad-dark", labelKey: "theme.oled", accent: null },
  { id: "vizad-ocean", labelKey: "theme.ocean", accent: "#06b6d4" },
  { id: "vizad-mocha", labelKey: "theme.mocha", accent: "#f97316" },
  { id: "vizad-nord", labelKey: "theme.nord", accent: "#3b82f6" },
  { id: "vizad-rose", labelKey: "theme.rose", accent: "#ec4899" },
  { id: "vizad-amethyst", labelKey: "theme.amethyst", accent: "#8b5cf6" },
  { id: "vizad-crimson", labelKey: "theme.crimson", accent: "#ef4444" },
  { id: "vizad-forest", labelKey: "theme.forest", accent: "#10b981" },
  { id: "vizad-light", labelKey: "theme.light", accent: null },
];

export function isThemeId(id: unknown): id is ThemeId {
  return typeof id === "string" && (themeIds as readonly string[]).includes(id);
}

/** The theme a picker marks for a stored value: one outside the catalogue shows as "system". */
export function pickerTheme(stored: string | null | undefined): ThemeId {
  return isThemeId(stored) ? stored : "system";
}

/**
 * A theme's own accent, or null for the neutral themes and any id outside the catalogue.
 * Choosing a theme writes this as `accent_color` together with the theme.
 */
export function themeAccent(id: string): string | null {
  return themeChoices.find((choice) => choice.id === id)?.accent ?? null;
}

/** The default look's accent 500; its swatch stands for no chosen accent (null). */
export const defaultAccent = "#1fbf63";

export const accentSwatches: readonly string[] = [
  "#34d27a",
  "#10b981",
  "#14b8a6",
  "#06b6d4",
  "#3b82f6",
  "#6366f1",
  "#8b5cf6",
  "#a855f7",
  "#ec4899",
  "#f43f5e",
  "#ef4444",
  "#f97316",
  "#f59e0b",
  "#eab308",
  "#84cc16",
  "#9b9b9b",
];

/** The custom accent's storage key of the colour picker. */
export const customAccentKey = "lx.accent.custom";
