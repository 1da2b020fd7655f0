// The dialog's frame around its body: the title with the close button, the source tabs, and the note
// over the dialog while a pack file is dragged onto it.
import { Upload, X } from "lucide-react";
import { SegmentedControl } from "../../components/widgets";
import { useT } from "../../i18n";
import { tabOrder, type AddInstanceTab } from "./source_tabs";

export function AddInstanceHead(props: { titleId: string; importOnly: boolean; onClose: () => void }) {
  const t = useT();
  return (
    <div className="dialog-head">
      <h2 className="dialog-title" id={props.titleId}>
        {props.importOnly ? t("addInstance.tab.import") : t("addInstance.newInstance")}
      </h2>
      <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={props.onClose}>
        <X size={16} aria-hidden="true" />
      </button>
    </div>
  );
}

export function SourceTabs({ tab, onChange }: { tab: AddInstanceTab; onChange: (tab: AddInstanceTab) => void }) {
  const t = useT();
  return (
    <div className="add-instance-tabs">
      <SegmentedControl value={tab} onChange={onChange} options={tabOrder.map((id) => ({ id, label: t(`addInstance.tab.${id}`) }))} />
    </div>
  );
}

export function PackDropNote() {
  const t = useT();
  return (
    <div className="add-instance-drop" aria-hidden="true">
      <Upload size={28} />
      <div className="add-instance-drop-title">{t("addInstance.dropToImport")}</div>
      <div className="add-instance-muted">{t("addInstance.dropHint")}</div>
    </div>
  );
}
