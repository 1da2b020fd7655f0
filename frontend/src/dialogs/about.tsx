// The product, its version, the update check with the download's progress, the changelog and the
// maker's links.
import { Loader2, RefreshCw, ScrollText, X } from "lucide-react";
import { useId } from "react";
import * as api from "../api";
import { useDelayedClose } from "../components/widgets";
import { FrameDialog } from "../components/frame_dialog";
import { useT } from "../i18n";
import { useUpdateCheck } from "./use_update_check";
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

export function AboutDialog({ appVersion, onShowChangelog, onUpdateInstalled, onError, onClose }: AboutDialogProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  const { checking, installing, percent, upToDate, check } = useUpdateCheck(onUpdateInstalled, onError);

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
