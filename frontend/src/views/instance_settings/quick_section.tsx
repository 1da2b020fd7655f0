// The settings pinned to this instance's quick-settings card, chosen with the play view's picker.
import { useState } from "react";
import type { Instance } from "../../api/types";
import { Section } from "../../components/widgets";
import { useT } from "../../i18n";
import { pinnedQuickSettings, QuickSettingsPicker } from "../quick_settings";

export function QuickSection({ instance, onSaveInstance }: { instance: Instance; onSaveInstance: (instance: Instance) => void }) {
  const t = useT();
  const [choosing, setChoosing] = useState(false);
  const pinned = pinnedQuickSettings(instance);
  return (
    <Section title={t("instanceSettings.quick.title")}>
      <p className="settings-text muted">{t("instanceSettings.quick.desc")}</p>
      {pinned.length > 0 ? (
        <div className="settings-chips">
          {pinned.map((setting) => (
            <span key={setting.id} className="settings-chip">
              {t(setting.labelKey)}
            </span>
          ))}
        </div>
      ) : (
        <p className="settings-text muted">{t("instanceSettings.quick.empty")}</p>
      )}
      <button type="button" className="btn btn-secondary btn-sm" onClick={() => setChoosing(true)}>
        {t("instanceSettings.quick.choose")}
      </button>
      {choosing && <QuickSettingsPicker instance={instance} onSaveInstance={onSaveInstance} onClose={() => setChoosing(false)} />}
    </Section>
  );
}
