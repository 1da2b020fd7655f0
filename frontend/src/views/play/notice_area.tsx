// Above the play button: the shared-pack, update and missing-files notices, and the launch
// progress panel.
import type { InstanceProgress, ModpackStatus } from "../../api/types";
import { useT } from "../../i18n";
import { progressText } from "../../store/progress_text";
import { bareVersion } from "./play_rules";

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
  /** Files of the installed pack version that failed to download (0: none). */
  missing?: number;
  /** Downloads the missing files again. */
  onRetryMissing?: () => void;
  /** Shows why the files failed. */
  onMissingDetails?: () => void;
}

export function NoticeArea(props: NoticeAreaProps) {
  const { busy, diverged, updateAvailable, locked, modStatus, progress, stageLabel, percent, onShareManage } = props;
  const t = useT();
  const missing = busy ? 0 : (props.missing ?? 0);
  if (!busy && !diverged && !updateAvailable && missing === 0) return null;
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
        {latest ? t("play.updateAvailableVersion", { version: bareVersion(latest) }) : t("play.updateAvailable")}
      </div>
    );
  else if (updateAvailable) notice = <div className="play-notice play-notice-amber">{t("play.updateLockHint")}</div>;

  return (
    <div className="play-notices">
      {notice}
      {missing > 0 && (
        <div className="play-notice play-notice-amber play-notice-missing" role="status">
          <div className="play-notice-missing-text">
            <span>{t("play.missingFiles", { count: missing })}</span>
            <span className="text-muted">{t("play.missingFilesHint", { count: missing })}</span>
          </div>
          <div className="play-notice-missing-actions">
            {props.onRetryMissing && (
              <button type="button" className="btn btn-secondary btn-sm" onClick={props.onRetryMissing}>
                {t("play.retryMissing")}
              </button>
            )}
            {props.onMissingDetails && (
              <button type="button" className="btn btn-ghost btn-sm" title={t("play.filesFailedDetails", { count: missing })} onClick={props.onMissingDetails}>
                {t("play.missingDetails")}
              </button>
            )}
          </div>
        </div>
      )}
      {busy && (
        <div className="card progress-panel" data-testid="progress-panel">
          <div className="progress-head">
            <div className="progress-text">
              <div className="progress-stage">{stageLabel}</div>
              {progress?.message && <div className="progress-message text-muted">{progressText(progress.message, t)}</div>}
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
