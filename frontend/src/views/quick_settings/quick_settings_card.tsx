// The play view's first card: the settings pinned for this instance, each editing it at once.
import { Pin, SlidersHorizontal } from "lucide-react";
import { useState } from "react";
import type { Instance, LauncherSettings } from "../../api/types";
import { useT } from "../../i18n";
import { QuickSettingsPicker } from "./quick_settings_picker";
import { pinnedQuickSettings } from "./quick_table";
import type { InstancePatch } from "./quick_rules";
import "./quick_settings.css";

export interface QuickSettingsCardProps {
  instance: Instance;
  settings: LauncherSettings | null;
  onSaveInstance: (instance: Instance) => void;
  onOpenSettings?: () => void;
}

const same = (a: unknown, b: unknown) => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);

/** The instance with the fields merged in; null when nothing would change. */
export function patchedInstance(instance: Instance, fields: InstancePatch): Instance | null {
  const changed = Object.entries(fields).some(([key, value]) => !same(instance[key as keyof Instance], value));
  return changed ? { ...instance, ...fields } : null;
}

export function QuickSettingsCard({ instance, settings, onSaveInstance, onOpenSettings }: QuickSettingsCardProps) {
  const t = useT();
  const [picking, setPicking] = useState(false);
  const shown = pinnedQuickSettings(instance);
  const patch = (fields: InstancePatch) => {
    const next = patchedInstance(instance, fields);
    if (next) onSaveInstance(next);
  };

  return (
    <section className="card play-card quick-card">
      <div className="play-card-head">
        <h2 className="play-card-title">
          <SlidersHorizontal size={14} aria-hidden />
          {t("instanceSettings.quick.title")}
        </h2>
        <button
          type="button"
          className="btn btn-ghost btn-sm"
          title={t("play.customizeTitle")}
          onClick={() => setPicking(true)}
        >
          {t("play.customize")}
        </button>
      </div>
      {shown.length === 0 || settings === null ? (
        <button type="button" className="quick-pin-hint" onClick={() => setPicking(true)}>
          <Pin size={14} aria-hidden />
          {t("play.pinHint")}
        </button>
      ) : (
        <div className="quick-blocks">
          {shown.map(({ id, labelKey, selfLabeled, Control }) => (
            <div key={`${instance.id}:${id}`} className="quick-block" data-setting={id}>
              {!selfLabeled && <div className="quick-label">{t(labelKey)}</div>}
              <Control
                instance={instance}
                settings={settings}
                patch={patch}
                onSaveInstance={onSaveInstance}
                onOpenSettings={onOpenSettings}
              />
            </div>
          ))}
        </div>
      )}
      {picking && <QuickSettingsPicker instance={instance} onSaveInstance={onSaveInstance} onClose={() => setPicking(false)} />}
    </section>
  );
}
