// A star toggle that sits on clickable rows and cards: its click stops at the button. Its tooltip
// is the bare verb; given the item's name, assistive technology hears which item it stars.
import { Star } from "lucide-react";
import { useT } from "../../i18n";

export interface StarButtonProps {
  starred: boolean;
  onClick: () => void;
  size?: number;
  title?: string;
  /** The starred item's name. */
  name?: string;
}

export function StarButton({ starred, onClick, size = 14, title, name }: StarButtonProps) {
  const t = useT();
  const tip = title ?? (starred ? t("ui.unstar") : t("ui.star"));
  const label = name === undefined ? tip : t(starred ? "ui.unstarNamed" : "ui.starNamed", { name });
  return (
    <button
      type="button"
      className={starred ? "star-btn starred" : "star-btn"}
      aria-pressed={starred}
      title={tip}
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
