// The square icon button that leads back from a sub-page.
import { ArrowLeft } from "lucide-react";

export interface BackButtonProps {
  onClick: () => void;
  /** Tooltip and accessible label. */
  title: string;
  disabled?: boolean;
}

export function BackButton({ onClick, title, disabled = false }: BackButtonProps) {
  return (
    <button type="button" className="icon-btn back-button" title={title} aria-label={title} disabled={disabled} onClick={onClick}>
      <ArrowLeft size={16} aria-hidden="true" />
    </button>
  );
}
