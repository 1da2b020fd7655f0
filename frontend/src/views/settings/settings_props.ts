// What the root hands to the launcher settings page, and what every tab draws from it.
import type { LauncherSettings } from "../../api/types";

export interface SettingsScreenProps {
  /** The current record; absent while it is still loading. */
  settings: LauncherSettings | null;
  /** The selected instance, used only for its Java status. */
  javaInstanceId: string | null;
  appVersion: string | null;
  ensureSymlinkSupport: () => Promise<boolean>;
  /** Takes a whole record: the root shows it at once and saves it. */
  onSaveSettings: (settings: LauncherSettings) => void;
  onError: (message: string) => void;
  onShowChangelog: () => void;
  onUpdateInstalled: (version: string) => void;
  /** The tour block shows only when this is given. */
  onReplayOnboarding?: () => void;
}

/** A tab's view of the page: the record, the defaults once fetched, and saving a change of some keys. */
export interface TabProps {
  settings: LauncherSettings;
  defaults: LauncherSettings | null;
  save: (change: Partial<LauncherSettings>) => void;
  /** Raised by every section reset and "Reset all": the text fields are rebuilt from the record. */
  resetCount: number;
  reset: (next: LauncherSettings) => void;
}
