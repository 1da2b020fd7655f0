// Update, verify and reinstall of the instance's pack; reinstalling asks once more first.
import { useState } from "react";
import * as api from "../../api";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import type { QuickControlProps } from "./control_props";

export function ModpackActions({ instance }: QuickControlProps) {
  const t = useT();
  const [confirming, setConfirming] = useState(false);
  // The work reports through the modpack events; only a refusal is shown here.
  const send = (call: (id: string) => Promise<unknown>, accepted: string) =>
    call(instance.id).then(
      () => toast(t(accepted), "info"),
      (failure) => toast(failureText(failure), "error"),
    );

  return (
    <div className="quick-actions">
      <button type="button" className="btn btn-secondary btn-sm" onClick={() => void send(api.syncModpack, "quickSettings.checkingUpdates")}>
        {t("quickSettings.update")}
      </button>
      <button type="button" className="btn btn-secondary btn-sm" onClick={() => void send(api.repairModpack, "quickSettings.verifying")}>
        {t("quickSettings.verify")}
      </button>
      {confirming ? (
        <button
          type="button"
          className="btn btn-danger btn-sm"
          onClick={() => {
            setConfirming(false);
            void send(api.reinstallModpack, "quickSettings.reinstalling");
          }}
        >
          {t("quickSettings.sure")}
        </button>
      ) : (
        <button type="button" className="btn btn-secondary btn-sm" onClick={() => setConfirming(true)}>
          {t("quickSettings.reinstall")}
        </button>
      )}
    </div>
  );
}
