// The question asked before the export setup that the instance's share publishes is deleted.
import { FrameDialog } from "../../components/frame_dialog";
import { useT } from "../../i18n";

export function SharedExportDelete({ titleId, onCancel, onConfirm }: { titleId: string; onCancel: () => void; onConfirm: () => void }) {
  const t = useT();
  return (
    <FrameDialog closing={false} labelledBy={titleId} width={420} onDismiss={onCancel}>
      <div className="dialog-head">
        <h2 id={titleId}>{t("instanceSettings.export.sharedDeleteTitle")}</h2>
      </div>
      <div className="dialog-body">
        <p>{t("instanceSettings.export.sharedDeleteBody")}</p>
      </div>
      <div className="dialog-actions">
        <button type="button" className="btn btn-ghost" onClick={onCancel}>
          {t("instanceSettings.export.modal.cancelKeep")}
        </button>
        <button type="button" className="btn btn-danger" onClick={onConfirm}>
          {t("common.delete")}
        </button>
      </div>
    </FrameDialog>
  );
}
