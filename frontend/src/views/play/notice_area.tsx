// Above the play button: the shared-pack and update notices, and the launch progress panel.
import type { InstanceProgress, ModpackStatus } from "../../api/types";
import { useT } from "../../i18n";

export interface NoticeAreaProps {
  busy: boolean;
  diverged: boolean;
  updateAvailable: boolean;
  locked: boolean;
  modStatus: ModpackStatus | null;
  progress: InstanceProgress | null;
  stageLabel: string;
  percent: number | null;
  /** "Publish or pull": opens the share dialog. */
  onShareManage?: () => void;
}

export function NoticeArea({ busy, diverged, updateAvailable, locked, modStatus, progress, stageLabel, percent, onShareManage }: NoticeAreaProps) {
  const t = useT();
  if (!busy && !diverged && !updateAvailable) return null;
  const latest = typeof modStatus?.latest_version === "string" && modStatus.latest_version !== "" ? modStatus.latest_version : null;
  let notice = null;
  if (diverged)
    notice = (
      <div className="play-notice play-notice-amber play-notice-share">
        <span>{t("play.shareDiverged")}</span>
        {onShareManage && (
          <button type="button" className="btn btn-secondary btn-sm" onClick={onShareManage}>
            {t("play.shareManage")}
          </button>
        )}
      </div>
    );
  else if (updateAvailable && locked)
    notice = (
      <div className="play-notice play-notice-accent">
        {latest ? t("play.updateAvailableVersion", { version: latest }) : t("play.updateAvailable")}
      </div>
    );
  else if (updateAvailable) notice = <div className="play-notice play-notice-amber">{t("play.updateLockHint")}</div>;

  return (
    <div className="play-notices">
      {notice}
      {busy && (
        <div className="card progress-panel" data-testid="progress-panel">
          <div className="progress-head">
            <div className="progress-text">
              <div className="progress-stage">{stageLabel}</div>
              {progress?.message && <div className="progress-message text-muted">{progress.message}</div>}
            </div>
            {percent !== null && <span className="progress-percent">{percent}%</span>}
          </div>
          <div className="progress-track">
            <div className="progress-fill play-progress-fill" style={{ width: `${percent ?? 40}%` }} />
          </div>
        </div>
      )}
    </div>
  );
}
