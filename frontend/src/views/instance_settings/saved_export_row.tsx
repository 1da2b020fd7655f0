// One saved export setup in the export section: its format's colour, name and file count (a press
// edits it), and its re-export and delete buttons.
import { Loader2, RotateCw, Trash2 } from "lucide-react";
import { formatColors, formatLabels, isExportFormat } from "../../dialogs/pack_export/export_formats";
import { useT } from "../../i18n";

export interface SavedExportRowProps {
  name: string;
  format: string;
  files: number;
  /** The setup the instance's share publishes: it carries the badge. */
  shared: boolean;
  /** A re-export of it runs. */
  busy: boolean;
  onEdit?: () => void;
  onReexport: () => void;
  onDelete: () => void;
}

export function SavedExportRow({ name, format: named, files, shared, busy, onEdit, onReexport, onDelete }: SavedExportRowProps) {
  const t = useT();
  const format = isExportFormat(named) ? named : null;
  return (
    <div className="settings-row">
      <span className="settings-dot" style={{ background: format ? formatColors[format] : undefined }} aria-hidden="true" />
      <button type="button" className="settings-row-label settings-row-press" title={t("instanceSettings.export.editConfig")} onClick={onEdit}>
        <span>
          {name}
          {shared && <span className="settings-badge">{t("instanceSettings.export.sharedBadge")}</span>}
        </span>
        <span className="settings-row-sub muted">
          {format ? formatLabels[format] : named} · {t("instanceSettings.export.fileCount", { count: files })}
        </span>
      </button>
      <span className="settings-row-actions">
        <span className="settings-row-hint muted">{t("instanceSettings.export.editConfig")}</span>
        <button
          type="button"
          className="icon-btn"
          disabled={busy}
          title={t("instanceSettings.export.reexport")}
          aria-label={t("instanceSettings.export.reexport")}
          onClick={onReexport}
        >
          {busy ? <Loader2 size={14} className="spin" aria-hidden="true" /> : <RotateCw size={14} aria-hidden="true" />}
        </button>
        <button
          type="button"
          className="icon-btn"
          title={t("instanceSettings.export.deleteConfig")}
          aria-label={t("instanceSettings.export.deleteConfig")}
          onClick={onDelete}
        >
          <Trash2 size={14} aria-hidden="true" />
        </button>
      </span>
    </div>
  );
}
