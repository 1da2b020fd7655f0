// Linking the instance to a repository it was shared to before (from another device).
import { Loader2 } from "lucide-react";
import { useId } from "react";
import { buildSettings } from "../../build_settings";
import { FrameDialog } from "../../components/frame_dialog";
import { inputClass } from "../../components/widgets";
import { useT } from "../../i18n";
import { shareTexts } from "../../i18n/fixed_texts";

export interface RelinkDialogProps {
  address: string;
  linking: boolean;
  onAddress: (address: string) => void;
  onCancel: () => void;
  onLink: () => void;
}

export function RelinkDialog({ address, linking, onAddress, onCancel, onLink }: RelinkDialogProps) {
  const t = useT();
  const titleId = useId();
  const blocked = linking || address.trim() === "";
  return (
    <FrameDialog closing={false} labelledBy={titleId} width={460} layer="top" onDismiss={onCancel}>
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title">
          {t("share.relinkTitle")}
        </h2>
      </div>
      <div className="dialog-body">
        <p>{t("share.relinkBody")}</p>
        <input
          type="url"
          className={inputClass}
          aria-label={t("share.relinkTitle")}
          placeholder={buildSettings.githubHost + shareTexts.relinkExamplePath}
          value={address}
          autoFocus
          onChange={(event) => onAddress(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter" && !blocked) onLink();
          }}
        />
      </div>
      <div className="dialog-actions">
        <button type="button" className="btn btn-ghost" onClick={onCancel}>
          {t("share.cancel")}
        </button>
        <button type="button" className="btn vizad-btn" disabled={blocked} onClick={onLink}>
          {linking && <Loader2 size={14} className="spin" aria-hidden="true" />}
          {t("share.relink")}
        </button>
      </div>
    </FrameDialog>
  );
}
