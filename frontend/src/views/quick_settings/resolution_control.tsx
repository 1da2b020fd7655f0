// The game window's size for the instance: width × height, or the launcher's when cleared.
import { NumberField } from "../../components/widgets";
import type { QuickControlProps } from "./control_props";
import { defaultHeight, defaultWidth, resolutionChange, shownResolution } from "./quick_rules";

export function ResolutionControl({ instance, patch }: QuickControlProps) {
  const { width, height } = shownResolution(instance);
  return (
    <div className="quick-resolution">
      <NumberField
        value={width}
        min={640}
        placeholder={String(defaultWidth)}
        onChange={(entry) => patch(resolutionChange("width", entry, instance))}
      />
      <span className="text-muted">×</span>
      <NumberField
        value={height}
        min={480}
        placeholder={String(defaultHeight)}
        onChange={(entry) => patch(resolutionChange("height", entry, instance))}
      />
    </div>
  );
}
