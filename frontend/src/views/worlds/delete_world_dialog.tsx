// The question before a world is deleted for good.
import { Trash2 } from "lucide-react";
import { useId, useRef } from "react";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";

export interface DeleteWorldDialogProps {
  name: string;
  /** Runs at once, before the exit animation. */
  onConfirm: () => void;
  onClose: () => void;
}

export function DeleteWorldDialog({ name, onConfirm, onClose }: DeleteWorldDialogProps) {
  const t = useT();
  const titleId = useId();
  const confirmed = useRef(false);
  const { closing, close } = useDelayedClose(onClose);
  const confirm = () => {
    if (closing || confirmed.current) return;
    confirmed.current = true;
    onConfirm();
    close();
  };

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={420}>
      <div className="dialog-head">
        <Trash2 size={18} aria-hidden="true" />
        <h2 id={titleId} className="dialog-title">
          {t("worlds.deleteTitle")}
        </h2>
      </div>
      <p className="dialog-body">
        {t("worlds.deleteBody1", { name })}
        <strong className="world-delete-strong">{t("worlds.deletePermanent")}</strong>
        {t("worlds.deleteBody2")}
      </p>
      <div className="dialog-actions">
        <button type="button" className="btn btn-secondary" onClick={close}>
          {t("common.cancel")}
        </button>
        <button type="button" className="btn btn-danger" onClick={confirm}>
          {t("common.delete")}
        </button>
      </div>
    </FrameDialog>
  );
}
