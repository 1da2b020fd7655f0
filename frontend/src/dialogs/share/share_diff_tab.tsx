// What differs between the instance's content and the published version.
import { CheckCircle2, Loader2, RefreshCw } from "lucide-react";
import { useT } from "../../i18n";
import { shareTexts } from "../../i18n/fixed_texts";
import { diffCounts, orderedDiff } from "./share_dialog_rules";
import type { DiffEntry, DiffStatus } from "./share_dialog_state";

export interface ShareDiffTabProps {
  diff: DiffEntry[] | null;
  loading: boolean;
  failed: boolean;
  onRefresh: () => void;
}

/** The entry that stands for the pack's own settings. */
export const packSettingsPath = "__pack_settings__";

const marks: Readonly<Record<DiffStatus, string>> = {
  added: shareTexts.addedMark,
  modified: shareTexts.modifiedMark,
  removed: shareTexts.removedMark,
};

export function ShareDiffTab({ diff, loading, failed, onRefresh }: ShareDiffTabProps) {
  const t = useT();
  const counts = diffCounts(diff ?? []);
  let body;
  if (diff === null) {
    body = loading ? (
      <div className="share-loading">
        <Loader2 size={18} className="spin" aria-hidden="true" />
      </div>
    ) : (
      failed && <p className="muted">{t("share.diffError")}</p>
    );
  } else if (diff.length === 0) {
    body = (
      <div className="share-in-sync">
        <CheckCircle2 size={20} aria-hidden="true" />
        <strong>{t("share.diffInSync")}</strong>
        <span className="muted">{t("share.diffInSyncBody")}</span>
      </div>
    );
  } else {
    body = (
      <ul className="share-diff-list">
        {orderedDiff(diff).map((entry) => (
          <li key={`${entry.status}:${entry.path}`} className={`share-diff-entry share-diff-${entry.status}`} data-status={entry.status}>
            <span className="share-diff-mark" aria-hidden="true">
              {marks[entry.status]}
            </span>
            <span className={entry.status === "removed" ? "share-diff-path struck" : "share-diff-path"}>
              {entry.path === packSettingsPath ? t("share.diffPackSettings") : entry.path}
            </span>
          </li>
        ))}
      </ul>
    );
  }
  return (
    <div className="share-diff">
      <div className="share-block-head">
        <span className="share-diff-counts">
          {(["added", "modified", "removed"] as const).map((status) => (
            <span key={status} className={`share-diff-count share-diff-${status}`}>
              {marks[status]}
              {counts[status]}
            </span>
          ))}
        </span>
        <button
          type="button"
          className="icon-btn"
          title={t("share.refresh")}
          aria-label={t("share.refresh")}
          disabled={loading}
          onClick={onRefresh}
        >
          <RefreshCw size={14} aria-hidden="true" className={loading ? "spin" : undefined} />
        </button>
      </div>
      <p className="field-hint">{t("share.diffHint")}</p>
      {body}
    </div>
  );
}
