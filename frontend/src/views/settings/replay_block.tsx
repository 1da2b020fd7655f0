// The block that starts the welcome tour again.
import { useT } from "../../i18n";

export function ReplayBlock({ onReplay }: { onReplay: () => void }) {
  const t = useT();
  return (
    <div className="settings-block panel">
      <div>
        <h3 className="settings-block-title">{t("settings.replay.title")}</h3>
        <p className="settings-text">{t("settings.replay.desc")}</p>
      </div>
      <button type="button" className="btn btn-secondary" title={t("settings.replay.tooltip")} onClick={onReplay}>
        {t("settings.replay.button")}
      </button>
    </div>
  );
}
