// The notice about files that look like two copies of one project.
import { TriangleAlert, X } from "lucide-react";
import { useT } from "../../i18n";

export function DuplicateWarning({ groups, onDismiss }: { groups: readonly string[][]; onDismiss: () => void }) {
  const t = useT();
  return (
    <div className="dup-warn content-dup" role="alert">
      <div className="content-dup-head">
        <TriangleAlert size={15} aria-hidden="true" />
        <span className="content-dup-title">{t("mods.dupDetected")}</span>
        <button type="button" className="icon-btn content-dup-dismiss" title={t("mods.dismiss")} aria-label={t("mods.dismiss")} onClick={onDismiss}>
          <X size={14} aria-hidden="true" />
        </button>
      </div>
      <ul className="dup-warn-list">
        {groups.map((names) => (
          <li key={names.join("|")}>{names.join("  ·  ")}</li>
        ))}
      </ul>
    </div>
  );
}
