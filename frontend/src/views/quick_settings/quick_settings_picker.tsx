// Choosing which settings the quick settings card shows; each click saves the pin list at once.
import { Check, X } from "lucide-react";
import { useId } from "react";
import type { Instance } from "../../api/types";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { applicableQuickSettings } from "./quick_table";
import { togglePin } from "./quick_rules";

export interface QuickSettingsPickerProps {
  instance: Instance;
  onSaveInstance: (instance: Instance) => void;
  onClose: () => void;
}

export function QuickSettingsPicker({ instance, onSaveInstance, onClose }: QuickSettingsPickerProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  const pinned = Array.isArray(instance.pinned_settings) ? instance.pinned_settings : [];

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={380}>
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title">
          {t("quickSettings.title")}
        </h2>
        <button type="button" className="icon-btn" aria-label={t("common.close")} onClick={close}>
          <X size={16} aria-hidden />
        </button>
      </div>
      <div className="dialog-body">
        <p className="text-muted quick-picker-desc">{t("quickSettings.pickerDesc")}</p>
        <div className="quick-picker-rows">
          {applicableQuickSettings(instance).map((setting) => {
            const on = pinned.includes(setting.id);
            return (
              <button
                key={setting.id}
                type="button"
                role="checkbox"
                aria-checked={on}
                className="quick-picker-row"
                data-setting={setting.id}
                onClick={() => onSaveInstance({ ...instance, pinned_settings: togglePin(instance.pinned_settings, setting.id) })}
              >
                <span>{t(setting.labelKey)}</span>
                <span className={`quick-check${on ? " on" : ""}`}>{on && <Check size={12} aria-hidden />}</span>
              </button>
            );
          })}
        </div>
      </div>
    </FrameDialog>
  );
}
