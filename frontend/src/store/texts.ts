// The root's language, for the provider and for the texts its handlers show outside React.
import type { LauncherSettings } from "../api/types";
import { translate, type TFunction } from "../i18n";
import type { RootStore } from "./state";

/** The setting `locale`, and "pt" (the default) while settings are not loaded. */
export function shownLocale(settings: LauncherSettings | null): string {
  return typeof settings?.locale === "string" ? settings.locale : "pt";
}

export function shownPseudo(settings: LauncherSettings | null): boolean {
  return settings?.pseudo_localize === true;
}

/** Translates in the language of the newest settings, at the moment of the call. */
export function rootTranslator(store: RootStore): TFunction {
  return (key, vars) => {
    const settings = store.get().settings;
    return translate(key, { locale: shownLocale(settings), pseudo: shownPseudo(settings), vars });
  };
}
