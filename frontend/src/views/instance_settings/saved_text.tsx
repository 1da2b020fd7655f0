// A text field that saves when it loses focus, and shows the record's value again whenever that
// changes (a save elsewhere, a section reset).
import { useEffect, useRef, useState } from "react";
import { inputClass } from "../../components/widgets";
import { renamed } from "./settings_rules";

export interface SavedTextProps {
  value: string;
  onSave: (text: string) => void;
  placeholder?: string;
  ariaLabel?: string;
  /** Lines of a text area; a single-line input without. */
  rows?: number;
  mono?: boolean;
  disabled?: boolean;
}

export function SavedText({ value, onSave, placeholder, ariaLabel, rows, mono, disabled }: SavedTextProps) {
  const [text, setText] = useState(value);
  useEffect(() => setText(value), [value]);
  const common = {
    className: mono ? `${inputClass} font-mono` : inputClass,
    value: text,
    placeholder,
    disabled,
    "aria-label": ariaLabel,
    onBlur: () => onSave(text),
  };
  return rows ? (
    <textarea {...common} rows={rows} onChange={(event) => setText(event.target.value)} />
  ) : (
    <input
      type="text"
      {...common}
      onChange={(event) => setText(event.target.value)}
      onKeyDown={(event) => {
        if (event.key === "Enter") event.currentTarget.blur();
      }}
    />
  );
}

/** The name field of the header and of Details: saves a real rename, else puts the name back. */
export function NameField({ name, onRename, className, title }: { name: string; onRename: (name: string) => void; className?: string; title?: string }) {
  const [text, setText] = useState(name);
  useEffect(() => setText(name), [name]);
  // Escape leaves the field without saving what was typed.
  const escaping = useRef(false);
  return (
    <input
      type="text"
      className={className ?? inputClass}
      value={text}
      title={title}
      aria-label={title}
      onChange={(event) => setText(event.target.value)}
      onBlur={() => {
        const next = escaping.current ? null : renamed(text, name);
        escaping.current = false;
        if (next !== null) onRename(next);
        else setText(name);
      }}
      onKeyDown={(event) => {
        if (event.key === "Escape") escaping.current = true;
        if (event.key === "Enter" || event.key === "Escape") event.currentTarget.blur();
      }}
    />
  );
}
