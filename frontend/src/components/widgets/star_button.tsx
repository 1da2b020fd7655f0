// A star toggle that sits on clickable rows and cards: its click stops at the button.
import { Star } from "lucide-react";
import { useT } from "../../i18n";

export interface StarButtonProps {
  starred: boolean;
  onClick: () => void;
  size?: number;
  title?: string;
}

export function StarButton({ starred, onClick, size = 14, title }: StarButtonProps) {
  const t = useT();
  const label = title ?? (starred ? t("ui.unstar") : t("ui.star"));
  return (
    <button
      type="button"
      className={starred ? "star-btn starred" : "star-btn"}
      aria-pressed={starred}
      title={label}
      aria-label={label}
      onClick={(event) => {
        event.stopPropagation();
        onClick();
      }}
    >
      <Star size={size} fill={starred ? "currentColor" : "none"} aria-hidden="true" />
    </button>
  );
}
