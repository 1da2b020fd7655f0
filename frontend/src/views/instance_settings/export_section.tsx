// Saved export setups: listed, re-run and deleted here; created and edited in the pack export
// dialog, which the root opens. The setup the instance's share publishes is edited in the share
// dialog instead.
import { Plus } from "lucide-react";
import { useCallback, useEffect, useId, useState } from "react";
import * as api from "../../api";
import type { ExportConfig } from "../../api/commands.generated";
import { toast } from "../../components/toasts";
import { Section } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { SavedExportRow } from "./saved_export_row";
import { SharedExportDelete } from "./shared_export_delete";
import { useReexport } from "./use_reexport";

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
  const { running, reexport } = useReexport(instanceId);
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
            const shared = config.id === sharedConfigId;
            return (
              <SavedExportRow
                key={config.id}
                name={config.name}
                format={config.format}
                files={config.files}
                shared={shared}
                busy={running.has(config.id)}
                onEdit={shared ? onShare : () => onExport(config.id)}
                onReexport={() => void reexport(config)}
                onDelete={() => (shared ? setAsking(config) : remove(config))}
              />
            );
          })}
        </div>
      )}
      {asking && (
        <SharedExportDelete
          titleId={titleId}
          onCancel={() => setAsking(null)}
          onConfirm={() => {
            remove(asking);
            setAsking(null);
          }}
        />
      )}
    </Section>
  );
}
