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
}

export function NoticeArea({ busy, diverged, updateAvailable, locked, modStatus, progress, stageLabel, percent }: NoticeAreaProps) {
  const t = useT();
  if (!busy && !diverged && !updateAvailable) return null;
  const latest = typeof modStatus?.latest_version === "string" && modStatus.latest_version !== "" ? modStatus.latest_version : null;
  let notice = null;
  // "Publish or pull" opens the share dialog and comes with it.
  if (diverged) notice = <div className="play-notice play-notice-amber">{t("play.shareDiverged")}</div>;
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
