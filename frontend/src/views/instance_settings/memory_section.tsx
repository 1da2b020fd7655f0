// The memory override: off follows the launcher's defaults, on keeps the instance's own pair.
import type { LauncherSettings } from "../../api/types";
import { MemoryRangeFields, Section, ToggleRow } from "../../components/widgets";
import { useT } from "../../i18n";
import type { SectionHand } from "./section_props";

const number = (value: unknown, fallback: number) => (typeof value === "number" && Number.isFinite(value) ? value : fallback);

export function MemorySection({ instance, patch, settings }: SectionHand & { settings: LauncherSettings | null }) {
  const t = useT();
  const defaultMax = number(settings?.default_max_memory_mb, 4096);
  const defaultMin = number(settings?.default_min_memory_mb, 1024);
  const on = typeof instance.max_memory_mb === "number";
  return (
    <Section
      title={t("instanceSettings.memory.title")}
      resetTitle={t("instanceSettings.resetToDefault")}
      onReset={() => patch({ max_memory_mb: null, min_memory_mb: null })}
    >
      <ToggleRow
        label={t("instanceSettings.memory.override")}
        description={t("instanceSettings.memory.overrideDesc", { gb: Math.round(defaultMax / 1024) })}
        checked={on}
        onChange={(checked) =>
          patch(checked ? { max_memory_mb: defaultMax, min_memory_mb: defaultMin } : { max_memory_mb: null, min_memory_mb: null })
        }
      />
      {on && (
        <MemoryRangeFields
          max={number(instance.max_memory_mb, defaultMax)}
          min={number(instance.min_memory_mb, defaultMin)}
          onChange={(max, min) => patch({ max_memory_mb: max, min_memory_mb: min })}
        />
      )}
    </Section>
  );
}
