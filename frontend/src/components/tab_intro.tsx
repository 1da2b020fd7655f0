// The one-time introduction card at the top of a view, and the marks of which were shown.
import { Camera, FolderSync, Globe, LayoutGrid, Package, Play, Server, Shirt, Boxes, X, type LucideIcon } from "lucide-react";
import type { ViewId } from "../root/views";
import { readStored, removeStored, writeStored } from "../storage";
import { useT } from "../i18n";
import "./tab_intro.css";

interface Introduction {
  /** The word of its message keys: `tabIntro.<word>Heading`, `tabIntro.<word><n>Title`. */
  word: string;
  steps: number;
  icon: LucideIcon;
}

const introductions: Partial<Record<ViewId, Introduction>> = {
  instances: { word: "instances", steps: 3, icon: LayoutGrid },
  play: { word: "play", steps: 2, icon: Play },
  mods: { word: "content", steps: 2, icon: Package },
  worlds: { word: "worlds", steps: 2, icon: Globe },
  servers: { word: "servers", steps: 1, icon: Server },
  schematics: { word: "schematics", steps: 3, icon: Boxes },
  screenshots: { word: "screenshots", steps: 1, icon: Camera },
  skin: { word: "skin", steps: 3, icon: Shirt },
  "global-files": { word: "globalFiles", steps: 3, icon: FolderSync },
};

export function hasIntroduction(view: ViewId): boolean {
  return introductions[view] !== undefined;
}

const markKey = (view: ViewId) => `lx-tab-intro-${view}`;

/** Whether a view's introduction was shown; a storage that cannot be read counts as shown. */
export function isIntroShown(view: ViewId): boolean {
  return readStored(markKey(view), "1") !== null;
}

/** Written when the introduction is shown, not when it is dismissed; a refused write is lost. */
export function markIntroShown(view: ViewId): void {
  writeStored(markKey(view), "1");
}

/** Forgets every view's mark (replaying the onboarding shows the introductions again). */
export function clearIntroMarks(): void {
  for (const view of Object.keys(introductions) as ViewId[]) removeStored(markKey(view));
}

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
