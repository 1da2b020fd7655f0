// What to do when Windows refuses symbolic links: the steps to allow them, the probe's error, and
// the ways out (turn Global Files off, or check again once Developer Mode is on).
import { Loader2 } from "lucide-react";
import { useId } from "react";
import * as api from "../../api";
import { FrameDialog } from "../../components/frame_dialog";
import { toast } from "../../components/toasts";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import "./global_files.css";

export interface SymlinkSetupDialogProps {
  open: boolean;
  checking: boolean;
  error: string | null;
  onClose: () => void;
  /** A forced probe; the dialog closes itself when it answers true. */
  onRetry: () => Promise<boolean>;
  /** Offered only when given. */
  onDisableGlobalFiles?: () => void;
}

export function SymlinkSetupDialog(props: SymlinkSetupDialogProps) {
  // Mounted per opening, so that every opening starts without the exit animation.
  return props.open ? <SetupPanel {...props} /> : null;
}

function SetupPanel({ checking, error, onClose, onRetry, onDisableGlobalFiles }: SymlinkSetupDialogProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);

  const retry = async () => {
    if (await onRetry()) close();
  };

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={520}>
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title">
          {t("globalFiles.windowsSetupTitle")}
        </h2>
      </div>
      <div className="dialog-body symlink-setup-body">
        <p>{t("globalFiles.windowsSetupBody")}</p>
        <ol className="symlink-setup-steps">
          <li>{t("globalFiles.windowsSetupStep1")}</li>
          <li>{t("globalFiles.windowsSetupStep2")}</li>
          <li>{t("globalFiles.windowsSetupStep3")}</li>
        </ol>
        <p className="text-muted">{t("globalFiles.windowsSetupAdminFallback")}</p>
        {error && <pre className="symlink-setup-error font-mono">{error}</pre>}
      </div>
      <div className="dialog-actions">
        {onDisableGlobalFiles && (
          <button
            type="button"
            className="btn btn-danger"
            onClick={() => {
              onDisableGlobalFiles();
              close();
            }}
          >
            {t("globalFiles.turnOff")}
          </button>
        )}
        <button type="button" className="btn btn-secondary" onClick={close}>
          {t("common.cancel")}
        </button>
        <button
          type="button"
          className="btn btn-secondary"
          onClick={() => api.openWindowsDeveloperSettings().catch((failure) => toast(failureText(failure), "error"))}
        >
          {t("globalFiles.openDeveloperSettings")}
        </button>
        <button type="button" className="btn btn-primary" disabled={checking} onClick={() => void retry()}>
          {checking && <Loader2 size={14} className="spin" aria-hidden="true" />}
          {t("globalFiles.checkAgain")}
        </button>
      </div>
    </FrameDialog>
  );
}
