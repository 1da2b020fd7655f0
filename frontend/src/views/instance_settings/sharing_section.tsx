// The sharing state in words. Its buttons open the share dialog, which comes with the sharing
// screens' own work; until then they are not shown.
import { Section } from "../../components/widgets";
import { useT } from "../../i18n";
import type { SectionHand } from "./section_props";

export function SharingSection({ instance }: Pick<SectionHand, "instance">) {
  const t = useT();
  const shared = instance.share !== null && instance.share !== undefined;
  const text =
    instance.modpack_locked === true && !shared
      ? t("share.settingsLocked")
      : shared
        ? t("share.settingsShared")
        : t("share.settingsEmpty");
  return (
    <Section title={t("share.cardTitle")}>
      {typeof instance.shared_by === "string" && instance.shared_by !== "" && (
        <div className="settings-line">{t("share.sharedByChip", { user: instance.shared_by })}</div>
      )}
      <p className="settings-text muted">{text}</p>
    </Section>
  );
}
