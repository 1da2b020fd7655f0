// The confirmation before Global Files is switched off; Cancel has the focus, so that Enter
// changes nothing.
import { useEffect, useId, useRef } from "react";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";

export function DisableGlobalFilesDialog({ onConfirm, onClose }: { onConfirm: () => void; onClose: () => void }) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  const cancel = useRef<HTMLButtonElement | null>(null);
  useEffect(() => cancel.current?.focus(), []);

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={440}>
      <div className="dialog-head">
        <h2 id={titleId}>{t("settings.globalFiles.warningTitle")}</h2>
      </div>
      <div className="dialog-body">
        <p>{t("settings.globalFiles.warningBody")}</p>
        <p>
          <strong>{t("settings.globalFiles.warningDetail")}</strong>
        </p>
      </div>
      <div className="dialog-actions">
        <button ref={cancel} type="button" className="btn btn-secondary" onClick={close}>
          {t("common.cancel")}
        </button>
        <button
          type="button"
          className="btn btn-danger"
          onClick={() => {
            onConfirm();
            close();
          }}
        >
          {t("settings.globalFiles.disable")}
        </button>
      </div>
    </FrameDialog>
  );
}
