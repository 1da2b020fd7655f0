// The question before unlocking a locked pack; a pack installed from someone else's share is
// forked instead, which cannot be undone.
import { LockOpen, TriangleAlert } from "lucide-react";
import { useId, useRef } from "react";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";

export interface UnlockDialogProps {
  sharedInstall: boolean;
  onConfirm: () => void;
  /** Runs once the dialog has closed, after either answer. */
  onClose: () => void;
}

export function UnlockDialog({ sharedInstall, onConfirm, onClose }: UnlockDialogProps) {
  const t = useT();
  const titleId = useId();
  const confirmed = useRef(false);
  const { closing, close } = useDelayedClose(() => {
    if (confirmed.current) onConfirm();
    onClose();
  });
  const confirm = () => {
    if (closing) return;
    confirmed.current = true;
    close();
  };

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={440}>
      <div className="dialog-head">
        {sharedInstall ? <TriangleAlert size={18} aria-hidden="true" /> : <LockOpen size={18} aria-hidden="true" />}
        <h2 id={titleId} className="dialog-title">
          {t(sharedInstall ? "mods.forkTitleModal" : "mods.unlockTitleModal")}
        </h2>
      </div>
      {sharedInstall ? (
        <div className="dialog-body">
          <p>{t("mods.forkBody")}</p>
          <p className="content-warning-strong">{t("mods.forkIrreversible")}</p>
        </div>
      ) : (
        <p className="dialog-body">
          {t("mods.unlockBody1")}
          <strong className="content-warning-strong">{t("mods.unlockPauses")}</strong>
          {t("mods.unlockBody2")}
          <strong className="content-warning-strong">{t("mods.unlockPrevent")}</strong>
          {t("mods.unlockBody3")}
        </p>
      )}
      <div className="dialog-actions">
        <button type="button" className="btn btn-secondary" onClick={close}>
          {t("common.cancel")}
        </button>
        <button type="button" className="btn btn-danger" onClick={confirm}>
          {t(sharedInstall ? "mods.forkAnyway" : "mods.unlockAnyway")}
        </button>
      </div>
    </FrameDialog>
  );
}
