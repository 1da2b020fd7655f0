// The export dialog's footer: cancel or back, save or update the setup, and next or export.
import { Loader2 } from "lucide-react";
import { useT } from "../../i18n";
import type { ExportSetup } from "./export_setup";
import { blankName, modal, type Step } from "./pack_export_rules";

export interface ExportFooterProps {
  step: Step;
  setup: ExportSetup;
  exporting: boolean;
  onClose: () => void;
  onStep: (step: Step) => void;
  onSave: () => void;
  onExport: () => void;
}

export function ExportFooter({ step, setup, exporting, onClose, onStep, onSave, onExport }: ExportFooterProps) {
  const t = useT();
  const blank = blankName(setup);
  return (
    <div className="dialog-actions pack-export-footer">
      {step === 0 ? (
        <button type="button" className="btn btn-ghost" disabled={exporting} onClick={onClose}>
          {t(modal + "cancel")}
        </button>
      ) : (
        <button type="button" className="btn btn-ghost" disabled={exporting} onClick={() => onStep((step - 1) as Step)}>
          {t(modal + "back")}
        </button>
      )}
      <span className="pack-export-footer-gap" />
      <button type="button" className="btn btn-secondary" disabled={exporting || blank} onClick={onSave}>
        {setup.config ? t(modal + "update") : t(modal + "saveAs")}
      </button>
      {step < 2 ? (
        <button type="button" className="btn vizad-btn" disabled={step === 1 && blank} onClick={() => onStep((step + 1) as Step)}>
          {t(modal + "next")}
        </button>
      ) : (
        <button type="button" className="btn vizad-btn" disabled={exporting} onClick={onExport}>
          {exporting && <Loader2 size={14} className="spin" aria-hidden="true" />}
          {exporting ? t(modal + "exporting") : t(modal + "export")}
        </button>
      )}
    </div>
  );
}
