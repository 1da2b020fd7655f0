// The screenshot viewer's bar: the entry's name and facts, and its star, copy, open, delete and
// close buttons.
import { Check, Copy, ExternalLink, Star, Trash2, X } from "lucide-react";
import { useT } from "../../i18n";
import type { ScreenshotEntry } from "./screenshot_rules";

export interface ShotViewerBarProps {
  entry: ScreenshotEntry;
  facts: string;
  copied: boolean;
  onStar: () => void;
  onCopy: () => void;
  onOpenFile: () => void;
  onDelete: () => void;
  onClose: () => void;
}

export function ShotViewerBar({ entry, facts, copied, onStar, onCopy, onOpenFile, onDelete, onClose }: ShotViewerBarProps) {
  const t = useT();
  return (
    <div className="shot-viewer-bar">
      <div className="shot-viewer-title">
        <div className="shot-viewer-name font-mc">{entry.name}</div>
        <div className="shot-viewer-facts">{facts}</div>
      </div>
      <div className="shot-viewer-actions">
        <button type="button" className={entry.starred ? "btn btn-sm btn-secondary starred" : "btn btn-sm btn-secondary"} aria-pressed={entry.starred} onClick={onStar}>
          <Star size={14} fill={entry.starred ? "currentColor" : "none"} aria-hidden="true" />
          {entry.starred ? t("screenshots.starred") : t("ui.star")}
        </button>
        <button type="button" className="btn btn-sm btn-secondary" onClick={onCopy}>
          {copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
          {copied ? t("screenshots.copiedLabel") : t("screenshots.copy")}
        </button>
        <button type="button" className="btn btn-sm btn-secondary" title={t("screenshots.openTitle")} onClick={onOpenFile}>
          <ExternalLink size={14} aria-hidden="true" />
          {t("screenshots.open")}
        </button>
        <button type="button" className="btn btn-sm btn-danger" onClick={onDelete}>
          <Trash2 size={14} aria-hidden="true" />
          {t("common.delete")}
        </button>
        <button type="button" className="btn btn-sm btn-ghost shot-viewer-close" title={t("common.close")} aria-label={t("common.close")} onClick={onClose}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
    </div>
  );
}
