// The accent swatches: the default (no accent of its own), the sixteen fixed colours and the
// custom picker, which remembers its last colour.
import { Check } from "lucide-react";
import { ColorPicker } from "../../components/widgets";
import { useT } from "../../i18n";
import { accentSwatches, customAccentKey, defaultAccent } from "../../theme";
import { accentMark } from "./settings_rules";

export function AccentRow({ accent, onPick }: { accent: unknown; onPick: (color: string | null) => void }) {
  const t = useT();
  const mark = accentMark(accent);
  const swatch = (color: string, value: string | null, title: string, marked: boolean) => (
    <button
      key={title}
      type="button"
      className="color-swatch settings-swatch"
      style={{ background: color }}
      title={title}
      aria-label={title}
      aria-pressed={marked}
      onClick={() => onPick(value)}
    >
      {marked && <Check size={12} aria-hidden="true" />}
    </button>
  );
  return (
    <div className="settings-swatches">
      {swatch(defaultAccent, null, t("theme.accentDefault"), mark.kind === "default")}
      {accentSwatches.map((color) => swatch(color, color, color, mark.kind === "fixed" && mark.color === color))}
      <ColorPicker
        compact
        storageKey={customAccentKey}
        active={mark.kind === "custom"}
        selected={mark.kind === "custom" ? String(accent) : null}
        onPick={(color) => onPick(color === null ? null : color.toLowerCase())}
      />
    </div>
  );
}
