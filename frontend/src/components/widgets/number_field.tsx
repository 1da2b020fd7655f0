// A whole-number input with increase and decrease buttons. The text edits freely and is only
// read on leaving the field (or Enter), so that a half-typed number is never passed on.
import { Minus, Plus } from "lucide-react";
import { useEffect, useState } from "react";
import { useT } from "../../i18n";
import { inputClass } from "./input_class";
import { clamp, wholeNumber } from "./numbers";

export interface NumberFieldProps {
  value: number | null;
  onChange: (value: number | null) => void;
  min?: number;
  max?: number;
  step?: number;
  placeholder?: string;
  ariaLabel?: string;
}

const textOf = (value: number | null) => (value === null ? "" : String(value));

export function NumberField({ value, onChange, min, max, step = 1, placeholder, ariaLabel }: NumberFieldProps) {
  const t = useT();
  const [pending, setPending] = useState(() => textOf(value));
  useEffect(() => setPending(textOf(value)), [value]);

  const pass = (next: number | null) => {
    // Shown at once also when the caller's value does not change (a clamp back to it).
    setPending(textOf(next));
    onChange(next);
  };

  const commit = () => {
    if (pending.trim() === "") {
      pass(null);
      return;
    }
    const read = wholeNumber(pending);
    if (read === null) setPending(textOf(value));
    else pass(clamp(read, min, max));
  };

  const stepBy = (direction: 1 | -1) => {
    const base = wholeNumber(pending) ?? value ?? min ?? 0;
    pass(clamp(base + direction * step, min, max));
  };

  return (
    <div className="number-field">
      <input
        type="text"
        inputMode="numeric"
        className={`${inputClass} no-spin number-field-input`}
        value={pending}
        placeholder={placeholder}
        aria-label={ariaLabel}
        onChange={(event) => setPending(event.target.value)}
        onBlur={commit}
        onKeyDown={(event) => {
          if (event.key === "Enter") event.currentTarget.blur();
        }}
      />
      <div className="number-field-buttons">
        <button type="button" tabIndex={-1} className="number-field-step" aria-label={t("ui.increase")} title={t("ui.increase")} onClick={() => stepBy(1)}>
          <Plus size={12} aria-hidden="true" />
        </button>
        <button type="button" tabIndex={-1} className="number-field-step" aria-label={t("ui.decrease")} title={t("ui.decrease")} onClick={() => stepBy(-1)}>
          <Minus size={12} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
}
