// The exported HTML page wears the interface's current colours, so that it looks like the window
// it came from; each colour has a fallback for a theme that does not define it.

export interface PageTheme {
  page: string;
  surface: string;
  raised: string;
  code: string;
  border: string;
  muted: string;
  foreground: string;
  accent: string;
  strongAccent: string;
  light: boolean;
}

const tokens: readonly [keyof Omit<PageTheme, "light">, string, string][] = [
  ["page", "--color-ink-900", "#0d0d0d"],
  ["surface", "--color-ink-850", "#141414"],
  ["raised", "--color-ink-800", "#1a1a1a"],
  ["code", "--color-ink-950", "#080808"],
  ["border", "--color-edge", "rgba(229,231,235,.1)"],
  ["muted", "--color-ink-600", "#9b9b9b"],
  ["foreground", "--color-fg", "#ededed"],
  ["accent", "--color-vizad-300", "#5fe393"],
  ["strongAccent", "--color-vizad-500", "#1fbf63"],
];

function themeOf(light: boolean, read: (token: string) => string): PageTheme {
  const theme = { light } as PageTheme;
  for (const [field, token, fallback] of tokens) theme[field] = read(token).trim() || fallback;
  return theme;
}

/** The page's colours when no theme is known. */
export const fallbackPageTheme: PageTheme = themeOf(false, () => "");

/** The colours as the theme's tokens stand on `root` now. */
export function readPageTheme(root: HTMLElement = document.documentElement): PageTheme {
  try {
    const style = getComputedStyle(root);
    return themeOf(root.classList.contains("theme-light"), (token) => style.getPropertyValue(token));
  } catch {
    return fallbackPageTheme;
  }
}
