// A text field that saves only when it loses focus, so that typing sends nothing. Its parent
// re-creates it (by key) when the stored value is to be shown afresh, as after a reset.
import { inputClass } from "../../components/widgets";
import { optionalText } from "./settings_rules";

export interface BlurTextFieldProps {
  stored: unknown;
  onSave: (value: string | null) => void;
  placeholder?: string;
  mono?: boolean;
  masked?: boolean;
  ariaLabel?: string;
}

export function BlurTextField({ stored, onSave, placeholder, mono = false, masked = false, ariaLabel }: BlurTextFieldProps) {
  const start = typeof stored === "string" ? stored : "";
  return (
    <input
      type={masked ? "password" : "text"}
      className={mono ? `${inputClass} font-mono` : inputClass}
      defaultValue={start}
      placeholder={placeholder}
      aria-label={ariaLabel}
      spellCheck={false}
      autoComplete="off"
      onBlur={(event) => {
        const value = optionalText(event.target.value);
        if (value !== (optionalText(start))) onSave(value);
      }}
    />
  );
}
