// A setting that is on or off: its label and description, and the switch; only the switch reacts.
import { useId, type ReactNode } from "react";
import { Switch } from "./switch";

export interface ToggleRowProps {
  label: ReactNode;
  description?: ReactNode;
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
}

export function ToggleRow({ label, description, checked, onChange, disabled }: ToggleRowProps) {
  const labelId = useId();
  return (
    <div className="toggle-row">
      <div className="toggle-row-text">
        <div className="toggle-row-label" id={labelId}>
          {label}
        </div>
        {description && <div className="toggle-row-description">{description}</div>}
      </div>
      <Switch checked={checked} onChange={onChange} disabled={disabled} ariaLabelledBy={labelId} />
    </div>
  );
}
