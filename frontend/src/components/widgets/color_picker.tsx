// A custom colour: a swatch, a hex input beside it and a popover with a saturation-brightness
// square and a hue bar. The last custom colour is remembered in the page's storage under the
// caller's key, so that it stays offered after the user picks a fixed swatch.
import { Check } from "lucide-react";
import { useEffect, useRef, useState, type CSSProperties, type RefObject } from "react";
import { createPortal } from "react-dom";
import { useT } from "../../i18n";
import { readStored, removeStored, writeStored } from "../../storage";
import { hexDigits, hexToHsv, hsvToHex, normalHex } from "./color_math";
import { popupMargin } from "./constants";
import { placePopup } from "./place_popup";
import { useHsvDrag } from "./use_hsv_drag";
import { usePopupDismiss } from "./use_popup_dismiss";

export interface ColorPickerProps {
  /** The caller's current colour, when it is a custom one. */
  selected: string | null;
  /** Whether the caller's current colour is a custom one. */
  active: boolean;
  onPick: (color: string | null) => void;
  /** Storage key of the last custom colour (`lx.accent.custom`, `lx.folder.custom`). */
  storageKey: string;
  compact?: boolean;
  fullWidth?: boolean;
  /** Colour of the picker's focus rings and borders. */
  accent?: string;
}

const popoverWidth = 240;
const popoverMaxHeight = 280;

const accentStyle = (accent: string | undefined) =>
  accent ? ({ "--picker-accent": accent } as CSSProperties) : undefined;

export function ColorPicker({ selected, active, onPick, storageKey, compact = false, fullWidth = false, accent }: ColorPickerProps) {
  const t = useT();
  const [remembered, setRemembered] = useState(() => normalHex(readStored(storageKey) ?? "") ?? "");
  const swatch = useRef<HTMLButtonElement | null>(null);
  const [anchor, setAnchor] = useState<DOMRect | null>(null);

  // A custom colour the caller shows becomes the remembered one.
  useEffect(() => {
    if (!active || !selected || selected.toLowerCase() === remembered.toLowerCase()) return;
    const color = normalHex(selected);
    if (!color) return;
    setRemembered(color);
    writeStored(storageKey, color);
  }, [active, selected, remembered, storageKey]);

  const shown = (active ? selected : remembered) || null;
  const [hexText, setHexText] = useState(() => (shown ? hexDigits(shown).toLowerCase() : ""));
  useEffect(() => setHexText(shown ? hexDigits(shown).toLowerCase() : ""), [shown]);

  const apply = (text: string) => {
    const color = normalHex(text);
    if (!color) return;
    setRemembered(color);
    writeStored(storageKey, color);
    onPick(color);
  };

  const type = (text: string) => {
    const digits = hexDigits(text);
    setHexText(digits);
    if (digits === "") {
      setRemembered("");
      removeStored(storageKey);
      if (active) onPick(null);
    } else if (digits.length === 6) {
      apply(digits);
    }
  };

  const openPopover = () => {
    if (shown) apply(shown);
    const rect = swatch.current?.getBoundingClientRect();
    if (rect) setAnchor(rect);
  };

  const classes = ["color-picker", compact ? "compact" : "", fullWidth ? "full-width" : ""].filter(Boolean).join(" ");
  return (
    <div className={classes} style={accentStyle(accent)}>
      <button
        ref={swatch}
        type="button"
        className={shown ? "color-swatch custom" : "color-swatch custom rainbow"}
        style={shown ? ({ "--swatch": shown } as CSSProperties) : undefined}
        title={t("theme.accentCustom")}
        aria-label={t("theme.accentCustom")}
        aria-pressed={active}
        onClick={openPopover}
      >
        {active && <Check size={compact ? 12 : 14} aria-hidden="true" />}
      </button>
      <label className="color-hex">
        <span aria-hidden="true">#</span>
        <input
          type="text"
          className="color-hex-input"
          value={hexText}
          placeholder="rrggbb"
          spellCheck={false}
          aria-label={t("theme.accentCustom")}
          onChange={(event) => type(event.target.value)}
        />
      </label>
      {anchor && (
        <ColorPopover
          anchor={anchor}
          swatch={swatch}
          color={shown}
          accent={accent}
          onApply={apply}
          onClose={() => setAnchor(null)}
        />
      )}
    </div>
  );
}

interface ColorPopoverProps {
  anchor: DOMRect;
  swatch: RefObject<HTMLButtonElement | null>;
  color: string | null;
  accent?: string;
  onApply: (color: string) => void;
  onClose: () => void;
}

function ColorPopover({ anchor, swatch, color, accent, onApply, onClose }: ColorPopoverProps) {
  const t = useT();
  const popover = useRef<HTMLDivElement | null>(null);
  const { hsv, setHsv, square, hueBar, startDrag } = useHsvDrag(color, onApply);
  const current = hsvToHex(hsv);
  const [hexText, setHexText] = useState(current.slice(1));
  useEffect(() => setHexText(current.slice(1)), [current]);

  usePopupDismiss(true, onClose, popover);
  useEffect(() => {
    const onDown = (event: MouseEvent) => {
      const target = event.target;
      if (!(target instanceof Node)) return;
      if (popover.current?.contains(target) || swatch.current?.contains(target)) return;
      onClose();
    };
    document.addEventListener("mousedown", onDown);
    return () => document.removeEventListener("mousedown", onDown);
  }, [onClose, swatch]);

  const place = placePopup(anchor, popoverMaxHeight);
  const left = Math.max(popupMargin, Math.min(anchor.left, window.innerWidth - popoverWidth - popupMargin));
  const style: CSSProperties = {
    ...accentStyle(accent),
    left,
    width: popoverWidth,
    top: place.top,
    bottom: place.bottom,
    maxHeight: place.maxHeight,
  };
  const hueColor = hsvToHex({ h: hsv.h, s: 1, v: 1 });

  return createPortal(
    <div ref={popover} className={`color-popover panel reveal-down ${place.placement}`} style={style}>
      <div
        ref={square}
        className="color-square"
        style={{ backgroundColor: hueColor }}
        onPointerDown={startDrag("square")}
      >
        <span className="color-handle" style={{ left: `${hsv.s * 100}%`, top: `${(1 - hsv.v) * 100}%`, background: current }} />
      </div>
      <div ref={hueBar} className="color-hue" onPointerDown={startDrag("hue")}>
        <span className="color-handle" style={{ left: `${(hsv.h / 360) * 100}%`, background: hueColor }} />
      </div>
      <div className="color-popover-row">
        <span className="color-preview" style={{ background: current }} />
        <label className="color-hex">
          <span aria-hidden="true">#</span>
          <input
            type="text"
            className="color-hex-input"
            value={hexText}
            placeholder="rrggbb"
            spellCheck={false}
            onChange={(event) => {
              const digits = hexDigits(event.target.value);
              setHexText(digits);
              const next = digits.length === 6 ? hexToHsv(digits) : null;
              if (!next) return;
              setHsv(next);
              onApply(digits);
            }}
          />
        </label>
        <button type="button" className="btn btn-primary btn-sm" onClick={onClose}>
          {t("common.done")}
        </button>
      </div>
    </div>,
    document.body,
  );
}
