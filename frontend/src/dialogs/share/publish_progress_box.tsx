// The running publish: its stage, a bar of the bytes moved, and its cancel button.
import { Loader2 } from "lucide-react";
import type { PublishProgress } from "../../api/commands.generated";
import { useLocale, useT } from "../../i18n";
import { progressBar, stageText } from "./publish_progress";

export function PublishProgressBox({ progress, onCancel }: { progress: PublishProgress | null; onCancel: () => void }) {
  const t = useT();
  const locale = useLocale();
  const bar = progressBar(progress, locale);
  return (
    <div className="share-progress" role="status">
      <div className="share-progress-head">
        <Loader2 size={14} className="spin" aria-hidden="true" />
        <span className="share-progress-stage">{stageText(t, progress)}</span>
        {bar.sizes !== null && <span className="share-progress-sizes muted">{bar.sizes}</span>}
      </div>
      <div className="share-bar">
        <div className={`share-bar-fill${bar.pulse ? " pulse" : ""}`} style={{ width: `${Math.round(bar.fraction * 100)}%` }} />
      </div>
      <button type="button" className="btn btn-ghost btn-sm" onClick={onCancel}>
        {t("share.cancelPublish")}
      </button>
    </div>
  );
}
