// Saved export setups: listed, re-run and deleted here; created and edited in the pack export
// dialog, which the root opens. The setup the instance's share publishes is edited in the share
// dialog instead.
import { Loader2, Plus, RotateCw, Trash2 } from "lucide-react";
import { useCallback, useEffect, useId, useState } from "react";
import * as api from "../../api";
import type { ExportConfig } from "../../api/commands.generated";
import { FrameDialog } from "../../components/frame_dialog";
import { dismissToast, progressToast, toast } from "../../components/toasts";
import { Section } from "../../components/widgets";
import { formatColors, formatLabels, isExportFormat } from "../../dialogs/pack_export/export_formats";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";

export interface SavedExport {
  id: string;
  name: string;
  format: string;
  files: number;
}

export function savedExportsOf(answer: readonly ExportConfig[]): SavedExport[] {
  return answer.map(({ id, name, format, selection }) => ({ id, name, format, files: selection.mods.length + selection.files.length }));
}

export interface ExportSectionProps {
  instanceId: string;
  sharedConfigId: string | null;
  /** The export dialog is open: the list is asked again when it closes. */
  exportOpen: boolean;
  /** Opens the export dialog, on a saved configuration or as a new export (null). */
  onExport: (configId: string | null) => void;
  /** Opens the share dialog, from the row of the configuration the share publishes. */
  onShare?: () => void;
  /** Raised by the share dialog's changes: the list is asked again. */
  shareChanges?: number;
}

export function ExportSection({ instanceId, sharedConfigId, exportOpen, onExport, onShare, shareChanges = 0 }: ExportSectionProps) {
  const t = useT();
  const [configs, setConfigs] = useState<SavedExport[]>([]);
  const [running, setRunning] = useState<ReadonlySet<string>>(new Set());
  const [asking, setAsking] = useState<SavedExport | null>(null);
  const titleId = useId();

  const load = useCallback(
    (isLive: () => boolean) => {
      api.listExportConfigs(instanceId).then(
        (answer) => {
          if (isLive()) setConfigs(savedExportsOf(answer));
        },
        () => {
          if (isLive()) setConfigs([]);
        },
      );
    },
    [instanceId],
  );

  useEffect(() => {
    if (exportOpen) return;
    let live = true;
    load(() => live);
    return () => {
      live = false;
    };
  }, [load, exportOpen]);

  useEffect(() => {
    if (shareChanges === 0) return;
    let live = true;
    load(() => live);
    return () => {
      live = false;
    };
  }, [load, shareChanges]);

  const reexport = async (config: SavedExport) => {
    const key = `export:${instanceId}:${config.id}`;
    setRunning((held) => new Set(held).add(config.id));
    progressToast(key, t("instanceSettings.export.exportingToast"), null);
    try {
      const path = await api.runExportConfig(instanceId, config.id);
      dismissToast(key);
      toast(t("instanceSettings.export.exportedToast", { path: String(path) }), "success");
    } catch (failure) {
      dismissToast(key);
      toast(failureText(failure), "error");
    } finally {
      setRunning((held) => {
        const next = new Set(held);
        next.delete(config.id);
        return next;
      });
    }
  };

  const remove = (config: SavedExport) => {
    api
      .deleteExportConfig(instanceId, config.id)
      .catch((failure) => toast(failureText(failure), "error"))
      .finally(() => load(() => true));
  };

  return (
    <Section title={t("instanceSettings.export.title")}>
      <p className="settings-text muted">{t("instanceSettings.export.desc")}</p>
      <button type="button" className="btn btn-secondary btn-sm" onClick={() => onExport(null)}>
        <Plus size={14} aria-hidden="true" />
        {t("instanceSettings.export.newExport")}
      </button>
      {configs.length > 0 && (
        <div className="settings-list">
          <div className="field-label">{t("instanceSettings.export.savedConfigs")}</div>
          {configs.map((config) => {
            const format = isExportFormat(config.format) ? config.format : null;
            const busy = running.has(config.id);
            const shared = config.id === sharedConfigId;
            return (
              <div key={config.id} className="settings-row">
                <span className="settings-dot" style={{ background: format ? formatColors[format] : undefined }} aria-hidden="true" />
                <button
                  type="button"
                  className="settings-row-label settings-row-press"
                  title={t("instanceSettings.export.editConfig")}
                  onClick={shared ? onShare : () => onExport(config.id)}
                >
                  <span>
                    {config.name}
                    {config.id === sharedConfigId && <span className="settings-badge">{t("instanceSettings.export.sharedBadge")}</span>}
                  </span>
                  <span className="settings-row-sub muted">
                    {format ? formatLabels[format] : config.format} · {t("instanceSettings.export.fileCount", { count: config.files })}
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
                    onClick={() => void reexport(config)}
                  >
                    {busy ? <Loader2 size={14} className="spin" aria-hidden="true" /> : <RotateCw size={14} aria-hidden="true" />}
                  </button>
                  <button
                    type="button"
                    className="icon-btn"
                    title={t("instanceSettings.export.deleteConfig")}
                    aria-label={t("instanceSettings.export.deleteConfig")}
                    onClick={() => (config.id === sharedConfigId ? setAsking(config) : remove(config))}
                  >
                    <Trash2 size={14} aria-hidden="true" />
                  </button>
                </span>
              </div>
            );
          })}
        </div>
      )}
      {asking && (
        <FrameDialog closing={false} labelledBy={titleId} width={420} onDismiss={() => setAsking(null)}>
          <div className="dialog-head">
            <h2 id={titleId}>{t("instanceSettings.export.sharedDeleteTitle")}</h2>
          </div>
          <div className="dialog-body">
            <p>{t("instanceSettings.export.sharedDeleteBody")}</p>
          </div>
          <div className="dialog-actions">
            <button type="button" className="btn btn-ghost" onClick={() => setAsking(null)}>
              {t("instanceSettings.export.modal.cancelKeep")}
            </button>
            <button
              type="button"
              className="btn btn-danger"
              onClick={() => {
                remove(asking);
                setAsking(null);
              }}
            >
              {t("common.delete")}
            </button>
          </div>
        </FrameDialog>
      )}
    </Section>
  );
}
