// The product, its version, the update check with the download's progress, the changelog and the
// maker's links.
import { Loader2, RefreshCw, ScrollText, X } from "lucide-react";
import { useId, useState } from "react";
import * as api from "../api";
import { installLauncherUpdate, type UpdaterProgress } from "../components/launcher_update";
import { isCancelled } from "../components/operation_ids";
import { toast } from "../components/toasts";
import { useDelayedClose } from "../components/widgets";
import { FrameDialog } from "../components/frame_dialog";
import { useT } from "../i18n";
import "./info_dialogs.css";

export interface AboutDialogProps {
  appVersion: string | null;
  onShowChangelog: () => void;
  /** An update was installed: the root offers the restart. */
  onUpdateInstalled: (version: string) => void;
  /** The root's error banner. */
  onError: (message: string) => void;
  onClose: () => void;
}

const failureText = (failure: unknown) => (failure instanceof Error ? failure.message : String(failure));

/** 100 once the download is complete, else the downloaded share while the total is known. */
export function updatePercent(progress: Partial<UpdaterProgress>, previous: number | null): number | null {
  if (progress.done === true || progress.installing === true) return 100;
  const { downloaded, total } = progress;
  if (typeof total === "number" && total > 0 && typeof downloaded === "number")
    return Math.min(100, Math.round((downloaded / total) * 100));
  return previous;
}

export function AboutDialog({ appVersion, onShowChangelog, onUpdateInstalled, onError, onClose }: AboutDialogProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  const [checking, setChecking] = useState(false);
  const [installing, setInstalling] = useState(false);
  const [percent, setPercent] = useState<number | null>(null);
  const [upToDate, setUpToDate] = useState(false);

  const check = async () => {
    setChecking(true);
    setUpToDate(false);
    try {
      const answer = await api.checkForUpdate();
      if (!answer?.available) {
        setUpToDate(true);
        toast(t("settings.updates.latestToast"), "success");
        return;
      }
      const reason = await api.updateBlockReason().catch(() => null);
      if (reason) {
        onError(reason);
        return;
      }
      setInstalling(true);
      setPercent(0);
      try {
        await installLauncherUpdate(answer.version, (progress) => setPercent((previous) => updatePercent(progress, previous)));
        toast(t("settings.updates.installedToast", { version: answer.version }), "success");
        onUpdateInstalled(answer.version);
      } finally {
        setInstalling(false);
        setPercent(null);
      }
    } catch (failure) {
      // A download cancelled from its toast is the user's own doing.
      if (!isCancelled(failure)) onError(failureText(failure));
    } finally {
      setChecking(false);
    }
  };

  const links: [string, string][] = [
    [t("about.website"), api.VEXORA_WEBSITE],
    ["Discord", api.VEXORA_DISCORD],
    ["Modrinth", api.VEXORA_MODRINTH],
    ["GitHub", api.VEXORA_GITHUB],
    ["Ko-fi", api.VEXORA_KOFI],
  ];

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={400} layer="top">
      <div className="about-close">
        <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={close}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      <div className="about-body">
        <img className="about-logo" src="/vexora-logo.png" alt="" width={72} height={72} />
        <h2 id={titleId} className="about-brand font-mc">
          VEXORA
        </h2>
        <div className="about-sub">{t("sidebar.brandSub")}</div>
        {appVersion !== null && <span className="info-chip">{`v${appVersion}`}</span>}

        {installing ? (
          <div className="about-progress" role="status">
            <div className="about-progress-line">
              <span>{t("settings.updates.downloading")}</span>
              {percent !== null && <span>{`${percent}%`}</span>}
            </div>
            <div className="about-progress-bar">
              <div className="about-progress-fill progress-fill" style={{ width: `${percent ?? 40}%` }} />
            </div>
          </div>
        ) : (
          <div className="about-check">
            <button type="button" className="btn btn-secondary" disabled={checking} onClick={() => void check()}>
              {checking ? <Loader2 size={14} className="spin" aria-hidden="true" /> : <RefreshCw size={14} aria-hidden="true" />}
              {t("settings.updates.check")}
            </button>
            {upToDate && !checking && <span className="about-up-to-date">{t("settings.updates.upToDate")}</span>}
          </div>
        )}

        <button
          type="button"
          className="btn btn-ghost"
          onClick={() => {
            close();
            onShowChangelog();
          }}
        >
          <ScrollText size={14} aria-hidden="true" />
          {t("settings.updates.changelog")}
        </button>

        <div className="about-links">
          {links.map(([label, url]) => (
            <button key={label} type="button" className="btn btn-sm btn-ghost" onClick={() => void api.openExternal(url).catch(() => undefined)}>
              {label}
            </button>
          ))}
        </div>
      </div>
    </FrameDialog>
  );
}
