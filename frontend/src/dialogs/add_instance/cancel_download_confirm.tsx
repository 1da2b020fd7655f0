// The question before a pack on its way is dropped, drawn over the add-instance dialog's own
// content: a layer of its own, so that the focus waits on its two answers.
import { useFocusLayer } from "../../components/focus_layer";
import { useT } from "../../i18n";

export interface CancelDownloadConfirmProps {
  onKeep: () => void;
  onCancel: () => void;
}

export function CancelDownloadConfirm({ onKeep, onCancel }: CancelDownloadConfirmProps) {
  const t = useT();
  const layerRef = useFocusLayer("dialog");
  return (
    <div ref={layerRef} className="add-instance-confirm" role="alertdialog" aria-modal="true" aria-label={t("addInstance.cancelDownload.title")}>
      <div className="add-instance-confirm-card">
        <div className="shared-pack-title">{t("addInstance.cancelDownload.title")}</div>
        <p className="add-instance-text">{t("addInstance.cancelDownload.body")}</p>
        <div className="add-instance-actions">
          <button type="button" className="btn btn-secondary" onClick={onKeep}>
            {t("addInstance.cancelDownload.keep")}
          </button>
          <button type="button" className="btn btn-danger" onClick={onCancel}>
            {t("addInstance.cancelDownload.confirm")}
          </button>
        </div>
      </div>
    </div>
  );
}
