// Maximum and minimum memory of the instance, in megabytes with the amount in gigabytes beside.
import { gigabytesText, NumberField } from "../../components/widgets";
import { useLocale, useT, withUnit } from "../../i18n";
import type { QuickControlProps } from "./control_props";
import { maxMemoryChange, maxMemoryLimits, minMemoryChange, minMemoryFloor, shownMemory } from "./quick_rules";

export function MemoryControl({ instance, settings, patch }: QuickControlProps) {
  const t = useT();
  const locale = useLocale();
  const { max, min } = shownMemory(instance, settings);
  const rows = [
    {
      label: t("ui.maxMemory"),
      value: max,
      limits: maxMemoryLimits,
      change: (entry: number | null) => patch(maxMemoryChange(entry, instance, settings)),
    },
    {
      label: t("ui.minMemory"),
      value: min,
      limits: { min: minMemoryFloor, max },
      change: (entry: number | null) => patch(minMemoryChange(entry, instance, settings)),
    },
  ];
  return (
    <div className="quick-memory">
      {rows.map((row) => (
        <div key={row.label} className="quick-memory-row">
          <span className="quick-memory-label">{row.label}</span>
          <NumberField
            value={row.value}
            onChange={row.change}
            min={row.limits.min}
            max={row.limits.max}
            step={512}
            ariaLabel={row.label}
          />
          <span className="quick-memory-gb">{withUnit(gigabytesText(row.value, locale), "gigabytes", locale)}</span>
        </div>
      ))}
    </div>
  );
}
