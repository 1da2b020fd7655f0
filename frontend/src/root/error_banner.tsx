// The one error banner of the main area: the newest failure text, expandable, copyable, closable.
import { Copy, TriangleAlert, X } from "lucide-react";
import { copyText } from "../api/shell";

// English texts under their message keys.
const texts = {
  "error.toggleExpand": "Show full error",
  "error.copy": "Copy",
  "error.copyTooltip": "Click to copy error to clipboard",
  "common.close": "Close",
};

export interface ErrorBannerProps {
  text: string;
  expanded: boolean;
  onToggle: () => void;
  onClose: () => void;
}

export function ErrorBanner({ text, expanded, onToggle, onClose }: ErrorBannerProps) {
  return (
    <div className="error-banner" role="alert">
      <TriangleAlert className="error-banner-icon" size={16} aria-hidden="true" />
      <button
        type="button"
        className={expanded ? "error-banner-text expanded selectable" : "error-banner-text"}
        title={texts["error.toggleExpand"]}
        aria-expanded={expanded}
        onClick={onToggle}
      >
        {text}
      </button>
      <button
        type="button"
        className="error-banner-action"
        title={texts["error.copyTooltip"]}
        onClick={() => void copyText(text)}
      >
        <Copy size={14} aria-hidden="true" />
        {texts["error.copy"]}
      </button>
      <button type="button" className="error-banner-action" aria-label={texts["common.close"]} onClick={onClose}>
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
