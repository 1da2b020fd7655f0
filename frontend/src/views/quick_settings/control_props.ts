import type { Instance, LauncherSettings } from "../../api/types";
import type { InstancePatch } from "./quick_rules";

/** What every quick-setting control is given. */
export interface QuickControlProps {
  instance: Instance;
  settings: LauncherSettings;
  /** Merges the fields into the instance and saves it. */
  patch: (fields: InstancePatch) => void;
  onSaveInstance: (instance: Instance) => void;
  onOpenSettings?: () => void;
}
