// The link that a log upload produced, to copy or open.
import { Check, CircleCheck, Copy, ExternalLink, X } from "lucide-react";
import { useId } from "react";
import { formatBytes } from "../api/format_bytes";
import { copyText, openExternal } from "../api/shell";
import { FrameDialog } from "../components/frame_dialog";
import { useDelayedClose } from "../components/widgets";
import { useLocale, useT } from "../i18n";
import type { LogUpload } from "../store/dialog_states";
import { useCopiedFlag } from "./use_copied_flag";
import "./info_dialogs.css";

export interface LogUploadDialogProps {
  upload: LogUpload;
  onClose: () => void;
}

export function LogUploadDialog({ upload, onClose }: LogUploadDialogProps) {
  const t = useT();
  const locale = useLocale();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  const { copied, showCopied } = useCopiedFlag();
  const url = typeof upload.url === "string" ? upload.url : "";

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={460}>
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title">
          {t("logUpload.title")}
        </h2>
        <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={close}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      <div className="dialog-body info-dialog-body">
        <p className="log-upload-success">
          <CircleCheck size={16} aria-hidden="true" />
          {t("logUpload.success")}
        </p>
        <p className="text-muted">{t("logUpload.shareHint")}</p>
        {typeof upload.start === "number" && upload.start > 0 && (
          <p className="text-muted">{t("logUpload.leftOut", { size: formatBytes(upload.start, locale) })}</p>
        )}
        <div className="log-upload-link selectable" title={url}>
          {url}
        </div>
      </div>
      <div className="dialog-actions">
        <button
          type="button"
          className="btn btn-secondary"
          onClick={() => void copyText(url).then(showCopied)}
        >
          {copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
          {copied ? t("addInstance.share.copied") : t("addInstance.share.copy")}
        </button>
        <button type="button" className="btn vizad-btn" onClick={() => void openExternal(url).catch(() => undefined)}>
          <ExternalLink size={14} aria-hidden="true" />
          {t("blockedMods.open")}
        </button>
      </div>
    </FrameDialog>
  );
}
