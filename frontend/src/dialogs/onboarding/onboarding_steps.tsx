// The content of each onboarding step. Every choice is patched into the settings at once, so the
// launcher changes while the user chooses.
import { Download, Gamepad2, Languages, MemoryStick, Sparkles, Star } from "lucide-react";
import type { ReactNode } from "react";
import { fullBuild } from "../../components/build_features";
import { Select, ToggleRow } from "../../components/widgets";
import { availableLanguages, formatNumber, languageOptionLabel, useLocale, useT, withUnit } from "../../i18n";
import { LayoutStep, ThemeStep } from "./onboarding_look_steps";
import { chosenGigabytes, deviceMemory, memoryChoices, recommendedGigabytes, type OnboardingStep } from "./onboarding_rules";
import { SignInStep } from "./sign_in_step";
import { StepHead, type StepProps } from "./step_frame";

function LanguageStep({ settings, onPatch }: StepProps) {
  const t = useT();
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

function ImportStep({ onOpenImport }: StepProps) {
  const t = useT();
  return (
    <>
      <StepHead icon={Download} title={t("onboarding.importTitle")} body={t("onboarding.importBody")} />
      <div className="onboarding-controls centred">
        <button type="button" className="btn vizad-btn" onClick={onOpenImport}>
          {t("onboarding.importButton")}
        </button>
        <p className="onboarding-muted">{t("onboarding.importLater")}</p>
      </div>
    </>
  );
}

function FeaturedStep({ settings, onPatch }: StepProps) {
  const t = useT();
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
}

function PresenceStep({ settings, onPatch, features }: StepProps) {
  const t = useT();
  const presence = (features ?? fullBuild).discord_presence;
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
}

/** The first and the last step: a large head and nothing to choose. */
function EndStep({ step }: { step: "welcome" | "done" }) {
  const t = useT();
  if (step === "welcome")
    return (
      <div className="onboarding-head">
        <img className="onboarding-logo" src="/vexora-logo.png" alt="" width={88} height={88} />
        <h1 className="onboarding-title large">{t("onboarding.welcomeTitle")}</h1>
        <p className="onboarding-body">{t("onboarding.welcomeBody")}</p>
      </div>
    );
  return (
    <div className="onboarding-head">
      <Sparkles size={40} className="onboarding-icon" aria-hidden="true" />
      <h2 className="onboarding-title large">{t("onboarding.doneTitle")}</h2>
      <p className="onboarding-body">{t("onboarding.doneBody")}</p>
    </div>
  );
}

export function StepContent({ step, ...props }: StepProps & { step: OnboardingStep }): ReactNode {
  switch (step) {
    case "welcome":
    case "done":
      return <EndStep step={step} />;
    case "language":
      return <LanguageStep {...props} />;
    case "theme":
      return <ThemeStep {...props} />;
    case "layout":
      return <LayoutStep {...props} />;
    case "import":
      return <ImportStep {...props} />;
    case "featured":
      return <FeaturedStep {...props} />;
    case "ram":
      return <MemoryStep {...props} />;
    case "rpc":
      return <PresenceStep {...props} />;
    case "signin":
      return <SignInStep {...props} />;
  }
}
