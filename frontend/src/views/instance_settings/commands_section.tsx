// Commands run before the game starts and after it exits.
import { Field, Section } from "../../components/widgets";
import { useT } from "../../i18n";
import { SavedText } from "./saved_text";
import type { SectionHand } from "./section_props";
import { trimmedOrNull } from "./settings_rules";

const textOf = (value: unknown) => (typeof value === "string" ? value : "");

export function CommandsSection({ instance, patch }: SectionHand) {
  const t = useT();
  return (
    <Section
      title={t("instanceSettings.commands.title")}
      resetTitle={t("instanceSettings.resetToDefault")}
      onReset={() => patch({ pre_launch_command: null, post_exit_command: null })}
    >
      <Field label={t("instanceSettings.commands.pre")} hint={t("instanceSettings.commands.preHint")}>
        <SavedText
          mono
          value={textOf(instance.pre_launch_command)}
          placeholder={t("instanceSettings.commands.prePlaceholder")}
          ariaLabel={t("instanceSettings.commands.pre")}
          onSave={(text) => patch({ pre_launch_command: trimmedOrNull(text) })}
        />
      </Field>
      <Field label={t("instanceSettings.commands.post")}>
        <SavedText
          mono
          value={textOf(instance.post_exit_command)}
          placeholder={t("instanceSettings.commands.postPlaceholder")}
          ariaLabel={t("instanceSettings.commands.post")}
          onSave={(text) => patch({ post_exit_command: trimmedOrNull(text) })}
        />
      </Field>
    </Section>
  );
}
