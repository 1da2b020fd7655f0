// The Launcher tab's sections of how the launcher looks and speaks: theme, accent and motion, and
// the language.
import type { LauncherSettings } from "../../api/types";
import { Field, Section, Select } from "../../components/widgets";
import { availableLanguages, languageOptionLabel, useT } from "../../i18n";
import { pickerTheme, themeAccent, themeChoices, type ThemeId } from "../../theme";
import { AccentRow } from "./accent_row";
import type { FlagToggle } from "./flag_toggle";

interface LookSectionProps {
  settings: LauncherSettings;
  save: (change: Partial<LauncherSettings>) => void;
  toggle: FlagToggle;
  onReset?: () => void;
}

export function AppearanceSection({ settings, save, toggle, onReset }: LookSectionProps) {
  const t = useT();
  return (
    <Section title={t("settings.appearance.title")} onReset={onReset}>
      <Field label={t("settings.appearance.theme")} hint={t("settings.appearance.themeHint")}>
        <Select<ThemeId>
          value={pickerTheme(settings.theme)}
          ariaLabel={t("settings.appearance.theme")}
          options={themeChoices.map((choice) => ({ value: choice.id, label: t(choice.labelKey) }))}
          onChange={(theme) => save({ theme, accent_color: themeAccent(theme) })}
        />
      </Field>
      <Field label={t("settings.appearance.accent")} hint={t("settings.appearance.accentHint")}>
        <AccentRow accent={settings.accent_color} onPick={(accent_color) => save({ accent_color })} />
      </Field>
      {toggle("reduce_motion", false, t("settings.appearance.reduceMotion"), t("settings.appearance.reduceMotionDesc"))}
      {toggle("high_contrast", false, t("settings.appearance.highContrast"), t("settings.appearance.highContrastDesc"))}
      {toggle("close_to_tray", false, t("settings.appearance.closeTray"), t("settings.appearance.closeTrayDesc"))}
    </Section>
  );
}

export function LanguageSection({ settings, save, toggle, onReset }: LookSectionProps) {
  const t = useT();
  const locale = typeof settings.locale === "string" ? settings.locale : null;
  return (
    <Section title={t("settings.language.title")} onReset={onReset}>
      <Field label={t("settings.language.field")} hint={t("settings.language.hint")}>
        <Select<string>
          value={availableLanguages.some((entry) => entry.id === locale) ? locale : null}
          ariaLabel={t("settings.language.field")}
          options={availableLanguages.map((entry) => ({ value: entry.id, label: languageOptionLabel(entry, t) }))}
          onChange={(value) => save({ locale: value })}
        />
      </Field>
      {toggle("pseudo_localize", false, t("settings.language.pseudo"), t("settings.language.pseudoDesc"))}
    </Section>
  );
}
