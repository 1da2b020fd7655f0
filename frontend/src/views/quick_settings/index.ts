// The quick settings: the play view's first card, and the picker the instance settings reuse.
export { QuickSettingsCard, type QuickSettingsCardProps } from "./quick_settings_card";
export { QuickSettingsPicker, type QuickSettingsPickerProps } from "./quick_settings_picker";
export { applicableQuickSettings, pinnedQuickSettings, quickSettings, type QuickSetting } from "./quick_table";
