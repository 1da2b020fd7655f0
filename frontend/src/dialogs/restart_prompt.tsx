// The bar that offers a restart after an update was installed; not modal, the window stays usable.
import { Download, X } from "lucide-react";
import * as api from "../api";
import { useT } from "../i18n";
import "./restart_prompt.css";

export interface RestartPromptProps {
  /** The installed version, shown as "v{version}". */
  version: string;
  /** Hides the prompt until another update is installed. */
  onDismiss: () => void;
}

export function RestartPrompt({ version, onDismiss }: RestartPromptProps) {
  const t = useT();
  return (
    <div className="restart-prompt panel rise" role="status">
      <Download size={18} className="restart-prompt-icon" aria-hidden="true" />
      <div className="restart-prompt-text">
        <div className="restart-prompt-title">{t("settings.updates.installedToast", { version })}</div>
        <div className="restart-prompt-body">{t("restartPrompt.body")}</div>
      </div>
      {/* On success the application restarts; a failure leaves the prompt for another try. */}
      <button type="button" className="btn btn-primary" onClick={() => void api.restartApp().catch(() => undefined)}>
        {t("restartPrompt.restartNow")}
      </button>
      <button
        type="button"
        className="icon-btn"
        title={t("restartPrompt.later")}
        aria-label={t("restartPrompt.later")}
        onClick={onDismiss}
      >
        <X size={16} aria-hidden="true" />
      </button>
    </div>
  );
}
