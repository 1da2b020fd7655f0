// The dialog's left column: "New export" and the saved configurations of the instance.
import { Pencil, Plus, Trash2 } from "lucide-react";
import { useId } from "react";
import type { ExportConfig } from "../../api/commands.generated";
import { useT } from "../../i18n";
import { formatColors, formatLabels } from "./export_formats";

export interface SavedConfigsProps {
  configs: readonly ExportConfig[];
  openId: string | null;
  onNew: () => void;
  onOpen: (config: ExportConfig) => void;
  onRename: () => void;
  onDelete: (config: ExportConfig) => void;
}

export function fileCount({ selection }: ExportConfig): number {
  return selection.mods.length + selection.files.length;
}

export function SavedConfigs({ configs, openId, onNew, onOpen, onRename, onDelete }: SavedConfigsProps) {
  const t = useT();
  const titleId = useId();
  return (
    <aside className="pack-export-saved" aria-labelledby={titleId}>
      <div id={titleId} className="field-label">
        {t("instanceSettings.export.savedConfigs")}
      </div>
      <button type="button" className={`pack-export-new${openId === null ? " active" : ""}`} onClick={onNew}>
        <Plus size={14} aria-hidden="true" />
        {t("instanceSettings.export.newExport")}
      </button>
      {configs.length === 0 ? (
        <p className="field-hint">{t("instanceSettings.export.noSavedConfigs")}</p>
      ) : (
        configs.map((config) => {
          const { id, format } = config;
          const open = id === openId;
          return (
            <div key={id} className={`pack-export-config${open ? " active" : ""}`} data-config={id}>
              <button type="button" className="pack-export-config-main" onClick={() => onOpen(config)}>
                <span className="settings-dot" style={{ background: formatColors[format] }} aria-hidden="true" />
                <span className="pack-export-config-text">
                  <span className="pack-export-config-name">{config.name}</span>
                  <span className="muted">
                    {formatLabels[format]} ·{" "}
                    {t("instanceSettings.export.fileCount", { count: fileCount(config) })}
                  </span>
                </span>
              </button>
              {open && (
                <button
                  type="button"
                  className="icon-btn"
                  title={t("instanceSettings.export.modal.rename")}
                  aria-label={t("instanceSettings.export.modal.rename")}
                  onClick={onRename}
                >
                  <Pencil size={13} aria-hidden="true" />
                </button>
              )}
              <button
                type="button"
                className="icon-btn pack-export-config-delete"
                title={t("instanceSettings.export.deleteConfig")}
                aria-label={t("instanceSettings.export.deleteConfig")}
                onClick={() => onDelete(config)}
              >
                <Trash2 size={13} aria-hidden="true" />
              </button>
            </div>
          );
        })
      )}
    </aside>
  );
}
