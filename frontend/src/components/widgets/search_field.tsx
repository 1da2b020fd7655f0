// A search box: the magnifier inside a text input, its label as placeholder and accessible name.
import { Search } from "lucide-react";
import { inputClass } from "./input_class";

export interface SearchFieldProps {
  value: string;
  onChange: (value: string) => void;
  label: string;
  /** The screen's own class, for its width and place in the row. */
  className?: string;
}

export function SearchField({ value, onChange, label, className }: SearchFieldProps) {
  return (
    <label className={className ? `search-field ${className}` : "search-field"}>
      <Search size={14} aria-hidden="true" />
      <input
        className={inputClass}
        type="search"
        value={value}
        placeholder={label}
        aria-label={label}
        onChange={(event) => onChange(event.target.value)}
      />
    </label>
  );
}
