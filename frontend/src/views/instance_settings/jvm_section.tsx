// The JVM arguments: a tuned preset or the user's own list.
import { Field, Section, Select } from "../../components/widgets";
import { useT } from "../../i18n";
import { SavedText } from "./saved_text";
import type { SectionHand } from "./section_props";
import { jvmArgsFromText, jvmPresets, shownJvmPreset } from "./settings_rules";

export function JvmSection({ instance, patch }: SectionHand) {
  const t = useT();
  const args = Array.isArray(instance.extra_jvm_args) ? instance.extra_jvm_args : [];
  const options = [
    ...jvmPresets.map((preset) => ({ value: preset.id, label: t(preset.labelKey) })),
    { value: "custom", label: t("instanceSettings.jvm.custom") },
  ];
  return (
    <Section title={t("instanceSettings.jvm.title")} onReset={() => patch({ extra_jvm_args: [] })}>
      <Field label={t("instanceSettings.jvm.preset")} hint={t("instanceSettings.jvm.presetHint")}>
        <Select
          value={shownJvmPreset(args)}
          options={options}
          ariaLabel={t("instanceSettings.jvm.preset")}
          onChange={(id) => {
            const preset = jvmPresets.find((entry) => entry.id === id);
            if (preset) patch({ extra_jvm_args: [...preset.args] });
          }}
        />
      </Field>
      <Field label={t("instanceSettings.jvm.arguments")}>
        <SavedText
          rows={3}
          mono
          value={args.join(" ")}
          placeholder="-XX:+UseG1GC"
          ariaLabel={t("instanceSettings.jvm.arguments")}
          onSave={(text) => {
            const next = jvmArgsFromText(text);
            if (next.join(" ") !== args.join(" ")) patch({ extra_jvm_args: next });
          }}
        />
      </Field>
    </Section>
  );
}
