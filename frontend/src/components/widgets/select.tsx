// A dropdown list. The open list is drawn at the top level of the page, above dialogs, under a
// transparent layer whose click closes it; it opens below or above the button by placePopup. A
// labelled button is named by its label and then the value it shows, so that the name holds the
// text on it. Open, the list is a focus layer at the level of the control's own layer: the focus
// moves through its options by the keys of `listboxStep` and comes back to the button when it
// closes, and Tab closes it and moves on from the button.
import { Check, ChevronDown } from "lucide-react";
import { useEffect, useId, useLayoutEffect, useRef, useState, type CSSProperties, type KeyboardEvent, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { useT } from "../../i18n";
import { layerLevelOf, moveFocusFrom, useFocusLayer, type LayerLevel } from "../focus_layer";
import { inputClass } from "./input_class";
import { listboxStep } from "./listbox_keys";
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
  level: LayerLevel;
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
  const [open, setOpen] = useState<OpenList | null>(null);
  // A Tab that closed the list: its direction, for the move on once the button has the focus back.
  const leaving = useRef<boolean | null>(null);
  const buttonId = useId();
  const valueId = useId();

  const current = options.find((option) => option.value === value);

  const show = () => {
    const element = button.current;
    const rect = element?.getBoundingClientRect();
    if (!element || !rect) return;
    setOpen({ place: placePopup(rect), left: rect.left, width: rect.width, level: layerLevelOf(element) });
  };
  const toggle = () => {
    if (disabled) return;
    if (open) setOpen(null);
    else show();
  };

  useEffect(() => {
    if (open !== null || leaving.current === null || !button.current) return;
    const backwards = leaving.current;
    leaving.current = null;
    moveFocusFrom(button.current, backwards);
  }, [open]);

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
        onKeyDown={(event) => {
          if (open || disabled || (event.key !== "ArrowDown" && event.key !== "ArrowUp")) return;
          event.preventDefault();
          show();
        }}
      >
        <span id={valueId} className={current ? "select-value" : "select-value muted"}>{current ? current.label : (placeholder ?? t("ui.select"))}</span>
        <ChevronDown className={open ? "select-chevron turned" : "select-chevron"} size={14} aria-hidden="true" />
      </button>
      {open &&
        createPortal(
          <SelectList
            open={open}
            options={options}
            value={value}
            accentStyle={accentStyle}
            labelledBy={buttonId}
            onPick={(picked) => {
              onChange(picked);
              setOpen(null);
            }}
            onClose={(backwards) => {
              leaving.current = backwards;
              setOpen(null);
            }}
          />,
          document.body,
        )}
    </>
  );
}

interface SelectListProps<T extends string | number> {
  open: OpenList;
  options: readonly SelectOption<T>[];
  value: T | null;
  accentStyle?: CSSProperties;
  labelledBy: string;
  onPick: (value: T) => void;
  /** Closes without a change; `backwards` is a Tab's direction, null for any other close. */
  onClose: (backwards: boolean | null) => void;
}

function SelectList<T extends string | number>({ open, options, value, accentStyle, labelledBy, onPick, onClose }: SelectListProps<T>) {
  const layer = useFocusLayer(open.level);
  const list = useRef<HTMLDivElement | null>(null);
  const chosen = options.findIndex((option) => option.value === value);
  const [active, setActive] = useState(Math.max(chosen, 0));
  usePopupDismiss(true, () => onClose(null), list);

  // On opening, the current option is scrolled to the middle of the list.
  useLayoutEffect(() => {
    const element = list.current;
    const option = element?.querySelector<HTMLElement>('[aria-selected="true"]');
    if (element && option) element.scrollTop = option.offsetTop - (element.clientHeight - option.offsetHeight) / 2;
  }, []);

  // The active option holds the focus, so that it is shown and a screen reader reads it.
  useLayoutEffect(() => {
    const option = list.current?.querySelectorAll<HTMLElement>('[role="option"]')[active];
    if (!option) return;
    option.focus({ preventScroll: true });
    option.scrollIntoView?.({ block: "nearest" });
  }, [active]);

  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const labels = [...(list.current?.querySelectorAll<HTMLElement>('[role="option"]') ?? [])].map((option) => option.textContent ?? "");
    const step = listboxStep(event, active, labels);
    if (step === null) return;
    event.preventDefault();
    // Escape is the popup's own (usePopupDismiss), so that the dialog under it stays open.
    if (step.kind === "move") setActive(step.index);
    else if (step.kind === "pick") onPick(options[step.index].value);
    else if (step.kind === "leave") onClose(step.backwards);
  };

  const style: CSSProperties = {
    ...accentStyle,
    left: open.left,
    width: open.width,
    top: open.place.top,
    bottom: open.place.bottom,
    maxHeight: open.place.maxHeight,
  };
  return (
    <div ref={layer} className="popup-layer" onClick={() => onClose(null)}>
      <div
        ref={list}
        className={`select-list menu-scroll reveal-down ${open.place.placement}`}
        role="listbox"
        aria-labelledby={labelledBy}
        style={style}
        onClick={(event) => event.stopPropagation()}
        onKeyDown={onKeyDown}
      >
        {options.map((option, index) => {
          const isChosen = index === chosen;
          return (
            <button
              key={String(option.value)}
              type="button"
              role="option"
              aria-selected={isChosen}
              tabIndex={index === active ? 0 : -1}
              className={`select-option${isChosen ? " chosen" : ""}${index === active ? " active" : ""}`}
              onClick={() => onPick(option.value)}
            >
              <span className="select-option-label">{option.label}</span>
              {isChosen && <Check size={14} aria-hidden="true" />}
            </button>
          );
        })}
      </div>
    </div>
  );
}
