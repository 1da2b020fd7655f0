// A label above a control, with an optional hint below it.
import type { ReactNode } from "react";

export interface FieldProps {
  label: ReactNode;
  children?: ReactNode;
  hint?: ReactNode;
}

export function Field({ label, children, hint }: FieldProps) {
  return (
    <div className="field">
      <div className="field-label">{label}</div>
      {children}
      {hint && <div className="field-hint">{hint}</div>}
    </div>
  );
}
