// The instance's world backups, all worlds together in the order the back end lists them.
import { Archive, FolderOpen, X } from "lucide-react";
import { useEffect, useId, useState } from "react";
import { openDir } from "../../api/app";
import { formatBytes } from "../../api/format_bytes";
import { listWorldBackups, type WorldBackupRow } from "../../api/worlds";
import { Spinner } from "../../components/browse";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { formatDate, useLocale, useT } from "../../i18n";

export interface WorldBackupsDialogProps {
  instanceId: string;
  onClose: () => void;
}

export function WorldBackupsDialog({ instanceId, onClose }: WorldBackupsDialogProps) {
  const t = useT();
  const locale = useLocale();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  const [backups, setBackups] = useState<WorldBackupRow[] | null>(null);

  useEffect(() => {
    let current = true;
    listWorldBackups(instanceId).then(
      (answer) => current && setBackups(answer),
      // A list that cannot be read counts as empty.
      () => current && setBackups([]),
    );
    return () => {
      current = false;
    };
  }, [instanceId]);

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={560}>
      <div className="dialog-head">
        <Archive size={18} aria-hidden="true" />
        <h2 id={titleId} className="dialog-title">
          {t("worlds.backupsTitle")}
        </h2>
        <button type="button" className="icon-btn world-dialog-close" title={t("common.close")} aria-label={t("common.close")} onClick={close}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      <div className="dialog-body world-backups">
        {backups === null ? (
          <div className="world-backups-state">
            <Spinner />
          </div>
        ) : backups.length === 0 ? (
          <p className="world-backups-state text-muted">{t("worlds.noBackups")}</p>
        ) : (
          <ul className="world-backup-list">
            {backups.map((backup) => (
              <li key={backup.filename} className="world-backup-row">
                <Archive size={16} aria-hidden="true" />
                <span className="world-backup-name font-mono">{backup.filename}</span>
                <span className="world-backup-meta text-muted">
                  {backup.modified ? formatDate(backup.modified, locale, { dateStyle: "medium", timeStyle: "short" }) : ""} · {formatBytes(backup.size_bytes, locale)}
                </span>
              </li>
            ))}
          </ul>
        )}
      </div>
      <div className="dialog-actions">
        <button type="button" className="btn btn-secondary" onClick={() => void openDir(instanceId, "backups").catch(() => undefined)}>
          <FolderOpen size={14} aria-hidden="true" />
          {t("worlds.openBackupsFolder")}
        </button>
      </div>
    </FrameDialog>
  );
}
