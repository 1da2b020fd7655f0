// The one-time introduction card at the top of a view.
import { X } from "lucide-react";
import { introductions, markIntroShown } from "../store/intro_marks";
import type { ViewId } from "../store/views";
import { useT } from "../i18n";
import "./tab_intro.css";

export interface TabIntroProps {
  view: ViewId;
  /** The card was dismissed; the root hides it. */
  onClose: () => void;
}

export function TabIntro({ view, onClose }: TabIntroProps) {
  const t = useT();
  const introduction = introductions[view];
  if (!introduction) return null;
  const { word, steps, icon: Icon } = introduction;
  const dismiss = t("tabIntro.dismiss");

  return (
    <section className="tab-intro panel reveal-down" aria-labelledby={`tab-intro-${view}`}>
      <span className="tab-intro-icon" aria-hidden="true">
        <Icon size={18} />
      </span>
      <div className="tab-intro-text">
        <h2 id={`tab-intro-${view}`} className="tab-intro-heading">
          {t(`tabIntro.${word}Heading`)}
          <span className="tab-intro-tip">{t("tabIntro.tip")}</span>
        </h2>
        {Array.from({ length: steps }, (_, index) => (
          <p key={index} className="tab-intro-step" dir="auto">
            <strong>{t(`tabIntro.${word}${index + 1}Title`)}.</strong> {t(`tabIntro.${word}${index + 1}Body`)}
          </p>
        ))}
      </div>
      <button
        type="button"
        className="icon-btn tab-intro-close"
        title={dismiss}
        aria-label={dismiss}
        onClick={() => {
          markIntroShown(view);
          onClose();
        }}
      >
        <X size={14} aria-hidden="true" />
      </button>
    </section>
  );
}
