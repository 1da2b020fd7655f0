// The look: the appearance effect, the accent ramp, the theme catalogue and the accent palette.
export { accentShades, applyAccent, applyAppearance, type Appearance } from "./appearance";
export {
  accentSwatches,
  customAccentKey,
  defaultAccent,
  isThemeId,
  pickerTheme,
  themeAccent,
  themeChoices,
  themeIds,
  type ThemeChoice,
  type ThemeId,
} from "./catalogue";
