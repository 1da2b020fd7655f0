// The content of each onboarding step. Every choice is patched into the settings at once, so the
// launcher changes while the user chooses.
import {
  Check,
  Download,
  Gamepad2,
  Languages,
  LayoutGrid,
  LogIn,
  MemoryStick,
  Palette,
  Sparkles,
  Star,
  type LucideIcon,
} from "lucide-react";
import { Fragment, useEffect, useRef, useState, type ReactNode } from "react";
import type { AccountStore, LauncherSettings } from "../../api/types";
import { fullBuild, signInChoices, type BuildFeatures } from "../../components/build_features";
import { MicrosoftLogo } from "../../components/microsoft_logo";
import { ColorPicker, inputClass, Select, ToggleRow } from "../../components/widgets";
import { availableLanguages, formatNumber, languageOptionLabel, useLocale, useT, withUnit } from "../../i18n";
import { accentSwatches, customAccentKey, defaultAccent, pickerTheme, themeAccent, themeChoices, type ThemeId } from "../../theme";
import { chosenGigabytes, deviceMemory, memoryChoices, recommendedGigabytes, type OnboardingStep } from "./onboarding_rules";

export interface StepProps {
  settings: LauncherSettings;
  onPatch: (change: Partial<LauncherSettings>) => void;
  accounts: AccountStore;
  onMicrosoftLogin: () => void;
  onAddOffline: (username: string) => void;
  onOpenImport: () => void;
  /** An offline account was added: its button, now disabled, gives up the focus to what goes on. */
  onAdded?: () => void;
  /** What the build offers; a full build when not given. */
  features?: BuildFeatures;
}

function StepHead({ icon: Icon, title, body }: { icon: LucideIcon; title: string; body: string }) {
  return (
    <div className="onboarding-head">
      <Icon size={28} className="onboarding-icon" aria-hidden="true" />
      <h2 className="onboarding-title">{title}</h2>
      <p className="onboarding-body">{body}</p>
    </div>
  );
}

function ThemeStep({ settings, onPatch }: StepProps) {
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

function MemoryStep({ settings, onPatch }: StepProps) {
  const t = useT();
  const locale = useLocale();
  const chosen = chosenGigabytes(settings.default_max_memory_mb);
  const recommended = recommendedGigabytes(deviceMemory());
  return (
    <>
      <StepHead icon={MemoryStick} title={t("onboarding.ramTitle")} body={t("onboarding.ramBody")} />
      <div className="onboarding-memory">
        {memoryChoices.map((gigabytes) => (
          <button
            key={gigabytes}
            type="button"
            className={gigabytes === chosen ? "onboarding-card chosen" : "onboarding-card"}
            aria-pressed={gigabytes === chosen}
            onClick={() => onPatch({ default_max_memory_mb: gigabytes * 1024 })}
          >
            <span className="onboarding-card-name">{withUnit(formatNumber(gigabytes, locale), "gigabytes", locale)}</span>
            {gigabytes === recommended && <span className="onboarding-badge">{t("onboarding.recommended")}</span>}
          </button>
        ))}
      </div>
    </>
  );
}

/** After an add, the button stays busy this long (the new account shows when the store arrives). */
export const addOfflineBusyFor = 600;

function SignInStep({ accounts, onMicrosoftLogin, onAddOffline, onAdded, features = fullBuild }: StepProps) {
  const t = useT();
  const signIn = features.microsoft_sign_in;
  const [name, setName] = useState("");
  const [busy, setBusy] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );
  const list = accounts.accounts;
  const add = () => {
    const trimmed = name.trim();
    if (trimmed === "" || busy) return;
    onAddOffline(trimmed);
    setName("");
    setBusy(true);
    timer.current = setTimeout(() => setBusy(false), addOfflineBusyFor);
    onAdded?.();
  };
  return (
    <>
      <StepHead icon={LogIn} title={t("onboarding.signInTitle")} body={t("onboarding.signInBody")} />
      <div className="onboarding-controls">
        {list.length > 0 && (
          <ul className="onboarding-accounts">
            {list.map((account) => (
              <li key={account.id}>
                <Check size={14} aria-hidden="true" />
                <span className="onboarding-account-name">{account.username ?? account.id}</span>
                <span className="onboarding-muted">{account.kind === "microsoft" ? t("account.microsoft") : t("account.offline")}</span>
              </li>
            ))}
          </ul>
        )}
        {signInChoices(features).map((choice) =>
          choice === "microsoft" ? (
            <Fragment key={choice}>
              <button type="button" className="btn btn-secondary" disabled={!signIn} onClick={onMicrosoftLogin}>
                <MicrosoftLogo size={16} />
                {list.length === 0 ? t("account.signInMicrosoft") : t("account.addAnotherMicrosoft")}
              </button>
              {!signIn && <p className="onboarding-muted sign-in-unavailable">{t("error.plain.signIn.notConfigured")}</p>}
            </Fragment>
          ) : (
            <div key={choice} className="field">
              <div className="field-label">{t("account.addOffline")}</div>
              <div className="onboarding-row">
                <input
                  className={inputClass}
                  value={name}
                  spellCheck={false}
                  placeholder={t("account.username")}
                  aria-label={t("account.username")}
                  onChange={(event) => setName(event.target.value)}
                  onKeyDown={(event) => {
                    if (event.key === "Enter") add();
                  }}
                />
                <button type="button" className="btn vizad-btn" disabled={busy || name.trim() === ""} onClick={add}>
                  {t("common.add")}
                </button>
              </div>
            </div>
          ),
        )}
        <p className="onboarding-muted">{t("onboarding.signInLater")}</p>
      </div>
    </>
  );
}

export function StepContent({ step, ...props }: StepProps & { step: OnboardingStep }): ReactNode {
  const t = useT();
  const { settings, onPatch } = props;
  const presence = (props.features ?? fullBuild).discord_presence;
  switch (step) {
    case "welcome":
      return (
        <div className="onboarding-head">
          <img className="onboarding-logo" src="/vexora-logo.png" alt="" width={88} height={88} />
          <h1 className="onboarding-title large">{t("onboarding.welcomeTitle")}</h1>
          <p className="onboarding-body">{t("onboarding.welcomeBody")}</p>
        </div>
      );
    case "language":
      return (
        <>
          <StepHead icon={Languages} title={t("onboarding.languageTitle")} body={t("onboarding.languageBody")} />
          <div className="onboarding-controls">
            <div className="field">
              <div className="field-label">{t("onboarding.displayLanguage")}</div>
              <Select<string>
                value={typeof settings.locale === "string" ? settings.locale : null}
                ariaLabel={t("onboarding.displayLanguage")}
                onChange={(locale) => onPatch({ locale })}
                options={availableLanguages.map((entry) => ({ value: entry.id, label: languageOptionLabel(entry, t) }))}
              />
            </div>
          </div>
        </>
      );
    case "theme":
      return <ThemeStep {...props} />;
    case "layout":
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
    case "import":
      return (
        <>
          <StepHead icon={Download} title={t("onboarding.importTitle")} body={t("onboarding.importBody")} />
          <div className="onboarding-controls centred">
            <button type="button" className="btn vizad-btn" onClick={props.onOpenImport}>
              {t("onboarding.importButton")}
            </button>
            <p className="onboarding-muted">{t("onboarding.importLater")}</p>
          </div>
        </>
      );
    case "featured":
      return (
        <>
          <StepHead icon={Star} title={t("onboarding.featuredTitle")} body={t("onboarding.featuredBody")} />
          <div className="onboarding-controls">
            <ToggleRow
              label={t("onboarding.featuredToggle")}
              description={t("onboarding.featuredToggleDesc")}
              checked={settings.show_featured !== false}
              onChange={(on) => onPatch({ show_featured: on })}
            />
          </div>
        </>
      );
    case "ram":
      return <MemoryStep {...props} />;
    case "rpc":
      return (
        <>
          <StepHead icon={Gamepad2} title={t("onboarding.rpcTitle")} body={t("onboarding.rpcBody")} />
          <div className="onboarding-controls">
            <ToggleRow
              label={t("onboarding.rpcToggle")}
              description={t("onboarding.rpcToggleDesc")}
              checked={presence && settings.discord_rpc === true}
              disabled={!presence}
              onChange={(on) => onPatch({ discord_rpc: on })}
            />
            {!presence && <p className="onboarding-muted">{t("onboarding.rpcUnavailable")}</p>}
          </div>
        </>
      );
    case "signin":
      return <SignInStep {...props} />;
    case "done":
      return (
        <div className="onboarding-head">
          <Sparkles size={40} className="onboarding-icon" aria-hidden="true" />
          <h2 className="onboarding-title large">{t("onboarding.doneTitle")}</h2>
          <p className="onboarding-body">{t("onboarding.doneBody")}</p>
        </div>
      );
  }
}
