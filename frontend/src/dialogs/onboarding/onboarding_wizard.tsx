// The first start's walk through the launcher's main choices: a full-window page over everything,
// left only by finishing (no close button, no Escape, no click outside); a focus layer, so that
// nothing under it takes the focus or a key.
import { useRef, useState } from "react";
import { useFocusLayer } from "../../components/focus_layer";
import { useT } from "../../i18n";
import { markOnboarded, onboardingSteps } from "./onboarding_rules";
import { StepContent } from "./onboarding_steps";
import type { StepProps } from "./step_frame";
import "./onboarding.css";

// What the steps are drawn with (the settings patch is merged into the held settings, shown at
// once and saved by the root; the import opens the add-instance dialog over the wizard), and the
// end of the walk.
export interface OnboardingWizardProps extends Omit<StepProps, "onAdded"> {
  onFinish: () => void;
}

export function OnboardingWizard({ onFinish, ...stepProps }: OnboardingWizardProps) {
  const t = useT();
  const [index, setIndex] = useState(0);
  const last = onboardingSteps.length - 1;
  const step = onboardingSteps[index];
  const layerRef = useFocusLayer("page");
  const forwardButton = useRef<HTMLButtonElement | null>(null);

  const forward = () => {
    if (index < last) {
      setIndex(index + 1);
      return;
    }
    markOnboarded();
    onFinish();
  };

  return (
    <div ref={layerRef} className="onboarding" role="dialog" aria-modal="true" aria-label={t("onboarding.welcomeTitle")}>
      {/* Plain parts, not landmarks: the window's banner and main area stay the only ones. */}
      <div className="onboarding-top">
        <img src="/vexora-logo.png" width={28} height={28} alt="" draggable={false} />
        <span className="onboarding-brand">VEXORANE</span>
      </div>
      <div className="onboarding-main">
        {/* Keyed so that each step enters with its animation. */}
        <div key={step} className="onboarding-step view-anim" data-step={step}>
          <StepContent step={step} {...stepProps} onAdded={() => forwardButton.current?.focus()} />
        </div>
      </div>
      <div className="onboarding-foot">
        <button
          type="button"
          className="btn btn-ghost"
          style={index === 0 ? { visibility: "hidden" } : undefined}
          disabled={index === 0}
          onClick={() => setIndex(index - 1)}
        >
          {t("common.back")}
        </button>
        <div className="onboarding-dots">
          {onboardingSteps.map((name, at) => (
            <button
              key={name}
              type="button"
              className={at === index ? "onboarding-dot current" : "onboarding-dot"}
              aria-label={`Go to step ${at + 1}`}
              aria-current={at === index ? "step" : undefined}
              onClick={() => setIndex(at)}
            />
          ))}
        </div>
        <button ref={forwardButton} type="button" className="btn vizad-btn" onClick={forward}>
          {index === 0 ? t("onboarding.getStarted") : index === last ? t("onboarding.finish") : t("common.next")}
        </button>
      </div>
    </div>
  );
}
