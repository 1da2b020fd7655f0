// The name field of a rename in place: Enter or leaving it keeps the text, Escape drops it (and
// goes no further, so an open dialog stays). Clicks stay inside, away from the card or folder.
import type { CSSProperties } from "react";
import { useT } from "../../i18n";

export interface RenameInputProps {
  className: string;
  style?: CSSProperties;
  value: string;
  onChange: (value: string) => void;
  /** True to save the text, false to drop it. */
  onFinish: (save: boolean) => void;
}

export function RenameInput({ className, style, value, onChange, onFinish }: RenameInputProps) {
  const t = useT();
  return (
    <input
      className={`text-input ${className}`}
      style={style}
      value={value}
      autoFocus
      aria-label={t("common.rename")}
      onClick={(event) => event.stopPropagation()}
      onChange={(event) => onChange(event.target.value)}
      onBlur={() => onFinish(true)}
      onKeyDown={(event) => {
        if (event.key === "Enter") onFinish(true);
        else if (event.key === "Escape") {
          event.stopPropagation();
          onFinish(false);
        }
      }}
    />
  );
}
