// Deleting the instance, behind a second press.
import { Loader2 } from "lucide-react";
import { useState } from "react";
import * as api from "../../api";
import { toast } from "../../components/toasts";
import { Section } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";

export interface DangerSectionProps {
  instanceId: string;
  onDeleted: (instanceId: string) => void;
  onError: (text: string) => void;
}

export function DangerSection({ instanceId, onDeleted, onError }: DangerSectionProps) {
  const t = useT();
  const [confirming, setConfirming] = useState(false);
  const [deleting, setDeleting] = useState(false);

  const confirm = async () => {
    setDeleting(true);
    try {
      await api.deleteInstance(instanceId);
      toast(t("instanceSettings.danger.deletedToast"), "info");
      onDeleted(instanceId);
    } catch (failure) {
      onError(failureText(failure));
    } finally {
      setDeleting(false);
      setConfirming(false);
    }
  };

  return (
    <Section title={t("instanceSettings.danger.title")}>
      <p className="settings-text muted">{t("instanceSettings.danger.desc")}</p>
      {confirming ? (
        <div className="settings-pair">
          <button type="button" className="btn btn-danger btn-sm" disabled={deleting} onClick={() => void confirm()}>
            {deleting && <Loader2 size={14} className="spin" aria-hidden="true" />}
            {t("instanceSettings.danger.confirmDelete")}
          </button>
          <button type="button" className="btn btn-ghost btn-sm" disabled={deleting} onClick={() => setConfirming(false)}>
            {t("common.cancel")}
          </button>
        </div>
      ) : (
        <button type="button" className="btn btn-danger btn-sm" onClick={() => setConfirming(true)}>
          {t("instanceSettings.danger.deleteInstance")}
        </button>
      )}
    </Section>
  );
}
