// The export dialog's step dots and the setup it edits: the saved one's name, or a draft.
import { useT } from "../../i18n";
import { modal, steps, type Step } from "./pack_export_rules";

export interface ExportStepsProps {
  step: Step;
  configName: string | null;
  onStep: (step: Step) => void;
}

export function ExportSteps({ step, configName, onStep }: ExportStepsProps) {
  const t = useT();
  return (
    <div className="pack-export-steps">
      <span className="pack-export-dots">
        {steps.map((dot) => (
          <button
            key={dot}
            type="button"
            className={`pack-export-dot${dot === step ? " active" : ""}`}
            aria-label={String(dot + 1)}
            aria-current={dot === step ? "step" : undefined}
            onClick={() => onStep(dot)}
          />
        ))}
      </span>
      <span className="pack-export-editing muted">{configName !== null ? t(modal + "editing", { name: configName }) : t(modal + "draft")}</span>
    </div>
  );
}
