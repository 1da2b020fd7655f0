// A memory amount in MB: a number input with steps, its size in GB, and a slider below.
import { Minus, Plus } from "lucide-react";
import { useEffect, useId, useState, type CSSProperties } from "react";
import { megabyteSymbol, useLocale, useT, withUnit } from "../../i18n";
import { memoryStep } from "./constants";
import { inputClass } from "./input_class";
import { clamp, gigabytesText, wholeNumber } from "./numbers";

export interface MemorySliderProps {
  label: string;
  value: number;
  onChange: (value: number) => void;
  min: number;
  max: number;
  step?: number;
}

/** The filled share of the slider track, 0 to 1. */
export function sliderFraction(value: number, min: number, max: number): number {
  if (max <= min) return 0;
  return Math.min(1, Math.max(0, (value - min) / (max - min)));
}

export function MemorySlider({ label, value, onChange, min, max, step = memoryStep }: MemorySliderProps) {
  const t = useT();
  const locale = useLocale();
  const labelId = useId();
  const [pending, setPending] = useState(String(value));
  useEffect(() => setPending(String(value)), [value]);

  const pass = (next: number) => {
    setPending(String(next));
    onChange(next);
  };
  const commit = () => {
    const read = wholeNumber(pending);
    if (read === null || read <= 0) setPending(String(value));
    else pass(clamp(read, min, max));
  };

  const fill = `${sliderFraction(value, min, max) * 100}%`;
  return (
    <div className="memory-slider">
      <div className="memory-slider-head">
        <span className="memory-slider-label" id={labelId}>
          {label}
        </span>
        <div className="memory-slider-amount">
          <div className="number-field">
            <input
              type="text"
              inputMode="numeric"
              className={`${inputClass} no-spin memory-slider-input`}
              aria-labelledby={labelId}
              value={pending}
              onChange={(event) => setPending(event.target.value)}
              onBlur={commit}
              onKeyDown={(event) => {
                if (event.key === "Enter") event.currentTarget.blur();
              }}
            />
            <div className="number-field-buttons">
              <button type="button" tabIndex={-1} className="number-field-step" aria-label={t("ui.increase")} title={t("ui.increase")} onClick={() => pass(clamp(value + step, min, max))}>
                <Plus size={12} aria-hidden="true" />
              </button>
              <button type="button" tabIndex={-1} className="number-field-step" aria-label={t("ui.decrease")} title={t("ui.decrease")} onClick={() => pass(clamp(value - step, min, max))}>
                <Minus size={12} aria-hidden="true" />
              </button>
            </div>
          </div>
          <span className="memory-slider-size">{`${megabyteSymbol(locale)} · ${withUnit(gigabytesText(value, locale), "gigabytes", locale)}`}</span>
        </div>
      </div>
      <input
        type="range"
        className="memory-slider-range"
        aria-labelledby={labelId}
        min={min}
        max={max}
        step={step}
        value={value}
        style={{ "--fill": fill } as CSSProperties}
        onChange={(event) => onChange(Number(event.target.value))}
      />
    </div>
  );
}
