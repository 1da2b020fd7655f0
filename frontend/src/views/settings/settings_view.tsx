// The settings page as the root's table of views draws it: the root's state and actions mapped
// onto the page's properties.
import type { ViewHandOff } from "../../store/view_types";
import { forgetOnboardingMarks } from "./replay";
import { SettingsScreen } from "./settings_screen";

export function settingsView({ state, actions }: ViewHandOff) {
  return (
    <SettingsScreen
      settings={state.settings}
      javaInstanceId={state.selectedId}
      appVersion={state.appVersion}
      ensureSymlinkSupport={actions.ensureSymlinkSupport}
      onSaveSettings={(record) => actions.changeSettings(record, "banner")}
      onError={actions.showError}
      onShowChangelog={actions.showChangelog}
      onUpdateInstalled={actions.offerRestart}
      onReplayOnboarding={() => {
        forgetOnboardingMarks();
        actions.openOnboardingReplay();
      }}
    />
  );
}
