// A titled card of a settings screen, with an optional reset button in its heading.
import { RotateCcw } from "lucide-react";
import type { ReactNode } from "react";
import { useT } from "../../i18n";

export interface SectionProps {
  title: ReactNode;
  children?: ReactNode;
  icon?: ReactNode;
  onReset?: () => void;
  resetTitle?: string;
}

export function Section({ title, children, icon, onReset, resetTitle }: SectionProps) {
  const t = useT();
  const reset = resetTitle ?? t("ui.resetSection");
  return (
    <section className="section-card panel">
      <div className="section-card-head">
        {icon && <span className="section-card-icon">{icon}</span>}
        <h2 className="section-card-title font-mc">{title}</h2>
        {onReset && (
          <button type="button" className="icon-btn section-card-reset" title={reset} aria-label={reset} onClick={onReset}>
            <RotateCcw size={14} aria-hidden="true" />
          </button>
        )}
      </div>
      <div className="section-card-body">{children}</div>
    </section>
  );
}
