// "Reset all launcher settings": a two-step confirmation, then the default record with the
// user's selection, folders and last seen version kept.
import { useState } from "react";
import type { LauncherSettings } from "../../api/types";
import { useT } from "../../i18n";
import { resetAll } from "./settings_rules";

export interface ResetAllBlockProps {
  settings: LauncherSettings;
  defaults: LauncherSettings | null;
  onReset: (next: LauncherSettings) => void;
}

export function ResetAllBlock({ settings, defaults, onReset }: ResetAllBlockProps) {
  const t = useT();
  const [asking, setAsking] = useState(false);
  return (
    <div className="settings-block panel">
      <div>
        <h3 className="settings-block-title">{t("settings.resetAll.title")}</h3>
        <p className="settings-text">{t("settings.resetAll.desc")}</p>
      </div>
      {asking && defaults ? (
        <div className="settings-row-inline">
          <button
            type="button"
            className="btn btn-danger"
            onClick={() => {
              onReset(resetAll(settings, defaults));
              setAsking(false);
            }}
          >
            {t("settings.resetAll.confirm")}
          </button>
          <button type="button" className="btn btn-ghost" onClick={() => setAsking(false)}>
            {t("common.cancel")}
          </button>
        </div>
      ) : (
        <button
          type="button"
          className="btn btn-secondary"
          title={t("settings.resetAll.tooltip")}
          disabled={defaults === null}
          onClick={() => setAsking(true)}
        >
          {t("settings.resetAll.button")}
        </button>
      )}
    </div>
  );
}
