// A dropdown list. The open list is drawn at the top level of the page, above dialogs, under a
// transparent layer whose click closes it; it opens below or above the button by placePopup. A
// labelled button is named by its label and then the value it shows, so that the name holds the
// text on it.
import { Check, ChevronDown } from "lucide-react";
import { useId, useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { useT } from "../../i18n";
import { inputClass } from "./input_class";
import { placePopup, type PopupPlace } from "./place_popup";
import { usePopupDismiss } from "./use_popup_dismiss";

export interface SelectOption<T extends string | number> {
  value: T;
  label: ReactNode;
}

export interface SelectProps<T extends string | number> {
  value: T | null;
  onChange: (value: T) => void;
  options: readonly SelectOption<T>[];
  placeholder?: ReactNode;
  /** Style of the open list, for example the accent tokens of a content source. */
  accentStyle?: CSSProperties;
  disabled?: boolean;
  ariaLabel?: string;
}

interface OpenList {
  place: PopupPlace;
  left: number;
  width: number;
}

export function Select<T extends string | number>({
  value,
  onChange,
  options,
  placeholder,
  accentStyle,
  disabled = false,
  ariaLabel,
}: SelectProps<T>) {
  const t = useT();
  const button = useRef<HTMLButtonElement | null>(null);
  const list = useRef<HTMLDivElement | null>(null);
  const [open, setOpen] = useState<OpenList | null>(null);
  const close = () => setOpen(null);
  const buttonId = useId();
  const valueId = useId();
  usePopupDismiss(open !== null, close, list);

  const current = options.find((option) => option.value === value);

  const toggle = () => {
    if (disabled) return;
    if (open) {
      close();
      return;
    }
    const rect = button.current?.getBoundingClientRect();
    if (!rect) return;
    setOpen({ place: placePopup(rect), left: rect.left, width: rect.width });
  };

  // On opening, the current option is scrolled to the middle of the list.
  useLayoutEffect(() => {
    if (!open || !list.current) return;
    const chosen = list.current.querySelector<HTMLElement>('[aria-selected="true"]');
    if (chosen) list.current.scrollTop = chosen.offsetTop - (list.current.clientHeight - chosen.offsetHeight) / 2;
  }, [open]);

  const listStyle: CSSProperties | undefined = open
    ? {
        ...accentStyle,
        left: open.left,
        width: open.width,
        top: open.place.top,
        bottom: open.place.bottom,
        maxHeight: open.place.maxHeight,
      }
    : undefined;

  return (
    <>
      <button
        ref={button}
        type="button"
        className={`${inputClass} select-button`}
        disabled={disabled}
        aria-haspopup="listbox"
        aria-expanded={open !== null}
        id={buttonId}
        aria-label={ariaLabel}
        aria-labelledby={ariaLabel === undefined ? undefined : `${buttonId} ${valueId}`}
        onClick={toggle}
      >
        <span id={valueId} className={current ? "select-value" : "select-value muted"}>{current ? current.label : (placeholder ?? t("ui.select"))}</span>
        <ChevronDown className={open ? "select-chevron turned" : "select-chevron"} size={14} aria-hidden="true" />
      </button>
      {open &&
        createPortal(
          <div className="popup-layer" onClick={close}>
            <div
              ref={list}
              className={`select-list menu-scroll reveal-down ${open.place.placement}`}
              role="listbox"
              style={listStyle}
              onClick={(event) => event.stopPropagation()}
            >
              {options.map((option) => {
                const chosen = option.value === value;
                return (
                  <button
                    key={String(option.value)}
                    type="button"
                    role="option"
                    aria-selected={chosen}
                    className={chosen ? "select-option chosen" : "select-option"}
                    onClick={() => {
                      onChange(option.value);
                      close();
                    }}
                  >
                    <span className="select-option-label">{option.label}</span>
                    {chosen && <Check size={14} aria-hidden="true" />}
                  </button>
                );
              })}
            </div>
          </div>,
          document.body,
        )}
    </>
  );
}
