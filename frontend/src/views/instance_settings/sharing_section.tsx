// The sharing state in words, and the button that opens the share dialog (not for a locked pack
// that is not shared).
import { Share2 } from "lucide-react";
import { Section } from "../../components/widgets";
import { useT } from "../../i18n";
import type { SectionHand } from "./section_props";

export function SharingSection({ instance, onShare }: Pick<SectionHand, "instance"> & { onShare?: () => void }) {
  const t = useT();
  const shared = instance.share !== null && instance.share !== undefined;
  const lockedOut = instance.modpack_locked === true && !shared;
  const text =
    lockedOut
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
      {onShare && (
        <button type="button" className={shared ? "btn btn-secondary btn-sm" : "btn vizad-btn btn-sm"} disabled={lockedOut} onClick={onShare}>
          <Share2 size={14} aria-hidden="true" />
          {shared ? t("share.cardManage") : t("share.cardShareCta")}
        </button>
      )}
    </Section>
  );
}
