// The steps that change the launcher's look while the user chooses: the theme with its accent
// colour and contrast, and the layout.
import { Check, LayoutGrid, Palette } from "lucide-react";
import { ColorPicker, Select, ToggleRow } from "../../components/widgets";
import { useT } from "../../i18n";
import { accentSwatches, customAccentKey, defaultAccent, pickerTheme, themeAccent, themeChoices, type ThemeId } from "../../theme";
import { StepHead, type StepProps } from "./step_frame";

export function ThemeStep({ settings, onPatch }: StepProps) {
  const t = useT();
  const accent = settings.accent_color ?? null;
  const custom = accent !== null && !accentSwatches.includes(accent);
  return (
    <>
      <StepHead icon={Palette} title={t("onboarding.themeTitle")} body={t("onboarding.themeBody")} />
      <div className="onboarding-controls">
        <div className="field">
          <div className="field-label">{t("onboarding.theme")}</div>
          <Select<ThemeId>
            value={pickerTheme(settings.theme)}
            ariaLabel={t("onboarding.theme")}
            onChange={(theme) => onPatch({ theme, accent_color: themeAccent(theme) })}
            options={themeChoices.map((choice) => ({ value: choice.id, label: t(choice.labelKey) }))}
          />
        </div>
        <div className="field">
          <div className="field-label">{t("onboarding.accentColour")}</div>
          <div className="onboarding-swatches">
            <Swatch color={defaultAccent} title={t("theme.accentDefault")} chosen={accent === null} onClick={() => onPatch({ accent_color: null })} />
            {accentSwatches.map((color) => (
              <Swatch key={color} color={color} title={color} chosen={accent === color} onClick={() => onPatch({ accent_color: color })} />
            ))}
            <ColorPicker selected={custom ? accent : null} active={custom} storageKey={customAccentKey} compact onPick={(color) => onPatch({ accent_color: color })} />
          </div>
        </div>
        <ToggleRow
          label={t("onboarding.highContrast")}
          description={t("onboarding.highContrastDesc")}
          checked={settings.high_contrast === true}
          onChange={(on) => onPatch({ high_contrast: on })}
        />
      </div>
    </>
  );
}

function Swatch({ color, title, chosen, onClick }: { color: string; title: string; chosen: boolean; onClick: () => void }) {
  return (
    <button
      type="button"
      className={chosen ? "onboarding-swatch chosen" : "onboarding-swatch"}
      style={{ background: color }}
      title={title}
      aria-label={title}
      aria-pressed={chosen}
      onClick={onClick}
    >
      {chosen && <Check size={14} aria-hidden="true" />}
    </button>
  );
}

function LayoutCard(props: { name: string; description: string; chosen: boolean; advanced: boolean; onClick: () => void }) {
  return (
    <button type="button" className={props.chosen ? "onboarding-card chosen" : "onboarding-card"} aria-pressed={props.chosen} onClick={props.onClick}>
      {/* A still sketch: the sidebar with every page, or an instance list with tabs beside it. */}
      <span className={props.advanced ? "onboarding-sketch advanced" : "onboarding-sketch"} aria-hidden="true">
        <span className="sketch-side" />
        <span className="sketch-main">{props.advanced && <span className="sketch-tabs" />}</span>
      </span>
      <span className="onboarding-card-name">
        {props.name}
        {props.chosen && <Check size={14} aria-hidden="true" />}
      </span>
      <span className="onboarding-card-text">{props.description}</span>
    </button>
  );
}

export function LayoutStep({ settings, onPatch }: StepProps) {
  const t = useT();
  return (
    <>
      <StepHead icon={LayoutGrid} title={t("onboarding.layoutTitle")} body={t("onboarding.layoutBody")} />
      <div className="onboarding-cards">
        <LayoutCard
          name={t("onboarding.layoutClassic")}
          description={t("onboarding.layoutClassicDesc")}
          chosen={settings.advanced_mode !== true}
          advanced={false}
          onClick={() => onPatch({ advanced_mode: false })}
        />
        <LayoutCard
          name={t("onboarding.layoutPrism")}
          description={t("onboarding.layoutPrismDesc")}
          chosen={settings.advanced_mode === true}
          advanced
          onClick={() => onPatch({ advanced_mode: true })}
        />
      </div>
    </>
  );
}
