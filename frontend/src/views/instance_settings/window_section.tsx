// The game window's size for this instance.
import { Field, NumberField, Section } from "../../components/widgets";
import { useT } from "../../i18n";
import type { SectionHand } from "./section_props";
import { resolutionWithHeight, resolutionWithWidth } from "./settings_rules";

const minWidth = 640;
const minHeight = 480;

export function WindowSection({ instance, patch }: SectionHand) {
  const t = useT();
  const resolution = Array.isArray(instance.resolution) ? instance.resolution : null;
  return (
    <Section
      title={t("instanceSettings.window.title")}
      resetTitle={t("instanceSettings.resetToDefault")}
      onReset={() => patch({ resolution: null })}
    >
      <Field label={t("instanceSettings.window.resOverride")} hint={t("instanceSettings.window.resHint")}>
        <div className="settings-pair">
          <NumberField
            value={resolution?.[0] ?? null}
            min={minWidth}
            placeholder="1280"
            ariaLabel={t("ui.widthOf", { field: t("instanceSettings.window.resOverride") })}
            onChange={(width) => patch({ resolution: resolutionWithWidth(resolution, width) })}
          />
          <span className="muted">×</span>
          <NumberField
            value={resolution?.[1] ?? null}
            min={minHeight}
            placeholder="720"
            ariaLabel={t("ui.heightOf", { field: t("instanceSettings.window.resOverride") })}
            onChange={(height) => patch({ resolution: resolutionWithHeight(resolution, height) })}
          />
        </div>
      </Field>
    </Section>
  );
}
