// The question before an instance is deleted, asked from its card.
import { useId } from "react";
import { FrameDialog } from "../../components/frame_dialog";
import { useT } from "../../i18n";

export function DeleteConfirm({ name, onCancel, onConfirm }: { name: string; onCancel: () => void; onConfirm: () => void }) {
  const t = useT();
  const titleId = useId();
  // In a portal: clicks inside must not reach the card (which would select it).
  return (
    <span onClick={(event) => event.stopPropagation()} onContextMenu={(event) => event.stopPropagation()}>
      <FrameDialog closing={false} labelledBy={titleId} width={400} onDismiss={onCancel}>
        <div className="dialog-head">
          <h2 id={titleId}>{t("instances.deleteTitle")}</h2>
        </div>
        <div className="dialog-body">
          <p>{t("instances.deleteBody", { name })}</p>
        </div>
        <div className="dialog-actions">
          <button type="button" className="btn btn-secondary" onClick={onCancel}>
            {t("common.cancel")}
          </button>
          <button type="button" className="btn btn-danger" onClick={onConfirm}>
            {t("instances.delete")}
          </button>
        </div>
      </FrameDialog>
    </span>
  );
}
