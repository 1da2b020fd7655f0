// The one error banner of the main area: the newest failure, expandable, copyable, closable.
// A failure of a known form opens with one plain sentence; its exact text is behind the expand
// and is what "Copy" copies.
import { Copy, TriangleAlert, X } from "lucide-react";
import { copyText } from "../api/shell";
import { toast } from "../components/toasts";
import { useT } from "../i18n";

export interface ErrorBannerProps {
  text: string;
  /** The plain first line read from `text`, or null to show the text itself. */
  plain?: string | null;
  expanded: boolean;
  onToggle: () => void;
  onClose: () => void;
}

export function ErrorBanner({ text, plain = null, expanded, onToggle, onClose }: ErrorBannerProps) {
  const t = useT();
  const copy = () =>
    copyText(text).then(
      () => toast(t("error.copiedToast"), "success"),
      () => toast(t("error.copyFailedToast"), "error"),
    );
  return (
    <div className="error-banner" role="alert">
      <TriangleAlert className="error-banner-icon" size={16} aria-hidden="true" />
      {plain === null ? (
        <button
          type="button"
          className={expanded ? "error-banner-text expanded selectable" : "error-banner-text"}
          title={t("error.toggleExpand")}
          aria-expanded={expanded}
          onClick={onToggle}
        >
          {text}
        </button>
      ) : (
        <div className="error-banner-body">
          <button
            type="button"
            className="error-banner-text error-banner-plain"
            title={t("error.toggleExpand")}
            aria-expanded={expanded}
            onClick={onToggle}
          >
            {plain}
          </button>
          {expanded && <div className="error-banner-text expanded selectable error-banner-detail">{text}</div>}
        </div>
      )}
      <button type="button" className="error-banner-action" title={t("error.copyTooltip")} onClick={() => void copy()}>
        <Copy size={14} aria-hidden="true" />
        {t("error.copy")}
      </button>
      <button
        type="button"
        className="error-banner-action error-banner-close"
        title={t("common.close")}
        aria-label={t("common.close")}
        onClick={onClose}
      >
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
