// Maximum and minimum memory together: the minimum never exceeds the maximum, and the caps rise
// to 64 GB only while the high-memory switch is on or a value needs it.
import { useState, type ReactNode } from "react";
import { useT } from "../../i18n";
import { highMemoryCap, normalMemoryCap, smallestMaxMemory, smallestMinMemory } from "./constants";
import { MemorySlider } from "./memory_slider";
import { ToggleRow } from "./toggle_row";

export interface MemoryRangeFieldsProps {
  max: number;
  min: number;
  onChange: (max: number, min: number) => void;
  note?: ReactNode;
}

export function MemoryRangeFields({ max, min, onChange, note }: MemoryRangeFieldsProps) {
  const t = useT();
  const [highFlag, setHighFlag] = useState(() => max > normalMemoryCap || min > normalMemoryCap);
  const high = highFlag || max > normalMemoryCap || min > normalMemoryCap;
  const cap = high ? highMemoryCap : normalMemoryCap;

  const switchHigh = (on: boolean) => {
    setHighFlag(on);
    if (!on) onChange(Math.min(max, normalMemoryCap), Math.min(min, normalMemoryCap));
  };

  return (
    <div className="memory-range">
      <ToggleRow label={t("ui.allowHighMem")} description={t("ui.allowHighMemDesc")} checked={high} onChange={switchHigh} />
      <MemorySlider
        label={t("ui.maxMemory")}
        value={max}
        min={smallestMaxMemory}
        max={cap}
        onChange={(value) => onChange(value, Math.min(min, value))}
      />
      <MemorySlider
        label={t("ui.minMemory")}
        value={min}
        min={smallestMinMemory}
        max={Math.min(max, cap)}
        onChange={(value) => onChange(max, Math.min(value, max))}
      />
      {note}
    </div>
  );
}
