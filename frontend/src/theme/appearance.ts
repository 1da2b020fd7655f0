// Applies the look settings to the root element: theme class, high contrast, reduced motion and
// the accent colour.

const themeClass: Record<string, string | null> = {
  "vizad-dark": null,
  "vizad-light": "theme-light",
  "vizad-grey": "theme-grey",
  "vizad-ocean": "theme-ocean",
  "vizad-mocha": "theme-mocha",
  "vizad-nord": "theme-nord",
  "vizad-rose": "theme-rose",
  "vizad-amethyst": "theme-amethyst",
  "vizad-crimson": "theme-crimson",
  "vizad-forest": "theme-forest",
};

const allThemeClasses = Object.values(themeClass).filter((name): name is string => name !== null);

const lightQuery = "(prefers-color-scheme: light)";

export interface Appearance {
  /** A theme id; absent (or settings not loaded) means "system". */
  theme?: string | null;
  reduceMotion?: boolean;
  highContrast?: boolean;
}

function showTheme(root: HTMLElement, effective: string): void {
  root.classList.remove(...allThemeClasses);
  // An id outside the catalogue has no class: the default look.
  const name = themeClass[effective];
  if (name) root.classList.add(name);
}

/** Applies the appearance; returns the cleanup that stops following the system preference. */
export function applyAppearance(root: HTMLElement, appearance: Appearance, host: Window = window): () => void {
  const theme = appearance.theme || "system";
  root.classList.toggle("reduce-motion", appearance.reduceMotion === true);
  root.classList.toggle("theme-contrast", appearance.highContrast === true);
  if (theme !== "system") {
    showTheme(root, theme);
    return () => undefined;
  }
  const query = typeof host.matchMedia === "function" ? host.matchMedia(lightQuery) : null;
  const follow = () => showTheme(root, query?.matches ? "vizad-light" : "vizad-dark");
  follow();
  query?.addEventListener("change", follow);
  return () => query?.removeEventListener("change", follow);
}

type Shades = [string, string, string, string, string];

function parseColor(color: string): [number, number, number] | null {
  let digits = color.startsWith("#") ? color.slice(1) : color;
  if (/^[0-9a-f]{3}$/i.test(digits)) digits = [...digits].map((digit) => digit + digit).join("");
  if (!/^[0-9a-f]{6}$/i.test(digits)) return null;
  return [0, 2, 4].map((at) => parseInt(digits.slice(at, at + 2), 16) / 255) as [number, number, number];
}

function toHsl([red, green, blue]: [number, number, number]): [number, number, number] {
  const max = Math.max(red, green, blue);
  const min = Math.min(red, green, blue);
  const lightness = (max + min) / 2;
  if (max === min) return [0, 0, lightness * 100];
  const d = max - min;
  const saturation = lightness > 0.5 ? d / (2 - max - min) : d / (max + min);
  let hue: number;
  if (max === red) hue = (green - blue) / d + (green < blue ? 6 : 0);
  else if (max === green) hue = (blue - red) / d + 2;
  else hue = (red - green) / d + 4;
  return [hue * 60, saturation * 100, lightness * 100];
}

function hslText(hue: number, saturation: number, lightness: number): string {
  const s = saturation / 100;
  const l = lightness / 100;
  const a = s * Math.min(l, 1 - l);
  const channel = (n: number) => {
    const k = (n + hue / 30) % 12;
    const value = l - a * Math.max(-1, Math.min(k - 3, 9 - k, 1));
    return Math.round(value * 255)
      .toString(16)
      .padStart(2, "0");
  };
  return `#${channel(0)}${channel(8)}${channel(4)}`;
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

/** The accent scale 300, 400, 500, 600, 700 of a colour (500 is the colour as given); null if not a colour. */
export function accentShades(color: string): Shades | null {
  const rgb = parseColor(color);
  if (!rgb) return null;
  const [hue, saturation, lightness] = toHsl(rgb);
  const shade = (dL: number, dS = 0) =>
    hslText(hue, clamp(saturation + dS, 0, 100), clamp(lightness + dL, 4, 96));
  return [shade(16), shade(8), color, shade(-9, 2), shade(-19, 4)];
}

const accentSteps = ["300", "400", "500", "600", "700"];

/** Sets the accent scale inline on the root element; null (or a value that is no colour) removes it. */
export function applyAccent(root: HTMLElement, color: string | null | undefined): void {
  const shades = color ? accentShades(color) : null;
  accentSteps.forEach((step, index) => {
    const property = `--color-vizad-${step}`;
    if (shades) root.style.setProperty(property, shades[index]);
    else root.style.removeProperty(property);
  });
}
