// A settings switch of one flag of the record, shown with its fallback while the record lacks it.
import type { ReactElement } from "react";
import type { LauncherSettings } from "../../api/types";
import { ToggleRow } from "../../components/widgets";
import { flagOf, type SettingFlag } from "./settings_rules";

export type FlagToggle = (key: SettingFlag, fallback: boolean, label: string, description?: string) => ReactElement;

export function flagToggle(settings: LauncherSettings, save: (change: Partial<LauncherSettings>) => void): FlagToggle {
  return (key, fallback, label, description) => (
    <ToggleRow label={label} description={description} checked={flagOf(settings, key, fallback)} onChange={(on) => save({ [key]: on })} />
  );
}
