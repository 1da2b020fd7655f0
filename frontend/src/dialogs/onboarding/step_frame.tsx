// What every onboarding step shares: the props it is drawn with, and its head of icon, title and text.
import type { LucideIcon } from "lucide-react";
import type { AccountStore, LauncherSettings } from "../../api/types";
import type { BuildFeatures } from "../../components/build_features";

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

export function StepHead({ icon: Icon, title, body }: { icon: LucideIcon; title: string; body: string }) {
  return (
    <div className="onboarding-head">
      <Icon size={28} className="onboarding-icon" aria-hidden="true" />
      <h2 className="onboarding-title">{title}</h2>
      <p className="onboarding-body">{body}</p>
    </div>
  );
}
