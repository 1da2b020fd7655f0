// The one error banner of the main area: the newest failure text, expandable, copyable, closable.
import { Copy, TriangleAlert, X } from "lucide-react";
import { copyText } from "../api/shell";
import { toast } from "../components/toasts";
import { useT } from "../i18n";

export interface ErrorBannerProps {
  text: string;
  expanded: boolean;
  onToggle: () => void;
  onClose: () => void;
}

export function ErrorBanner({ text, expanded, onToggle, onClose }: ErrorBannerProps) {
  const t = useT();
  const copy = () =>
    copyText(text).then(
      () => toast(t("error.copiedToast"), "success"),
      () => toast(t("error.copyFailedToast"), "error"),
    );
  return (
    <div className="error-banner" role="alert">
      <TriangleAlert className="error-banner-icon" size={16} aria-hidden="true" />
      <button
        type="button"
        className={expanded ? "error-banner-text expanded selectable" : "error-banner-text"}
        title={t("error.toggleExpand")}
        aria-expanded={expanded}
        onClick={onToggle}
      >
        {text}
      </button>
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
