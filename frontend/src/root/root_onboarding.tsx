// The first start's onboarding as the root opens it: its choices go into the held settings at once,
// and its import opens the add-instance dialog on its import page.
import type { LauncherSettings } from "../api/types";
import type { BuildFeatures } from "../components/build_features";
import type { RootActions } from "../store/actions";
import type { RootState, RootStore } from "../store/state";
import { onFirstUse } from "./on_first_use";

// The wizard's script is fetched when it first opens.
const OnboardingWizard = onFirstUse(async () => (await import("../dialogs/onboarding/onboarding_wizard")).OnboardingWizard);

export interface RootOnboardingProps {
  settings: LauncherSettings;
  state: RootState;
  store: RootStore;
  actions: RootActions;
  /** Asked by the root once, whether or not the onboarding shows. */
  features: BuildFeatures;
}

export function RootOnboarding({ settings, state, store, actions, features }: RootOnboardingProps) {
  const { patch } = store;
  return (
    <OnboardingWizard
      settings={settings}
      onPatch={(change) => actions.changeSettings(change, "banner")}
      accounts={state.accounts}
      onMicrosoftLogin={actions.startMsLogin}
      onAddOffline={(name) => void actions.addOfflineAccount(name)}
      onOpenImport={() => patch({ addInstanceOpen: true, importOnly: true })}
      onFinish={() => patch({ onboardingOpen: false })}
      features={features}
    />
  );
}
