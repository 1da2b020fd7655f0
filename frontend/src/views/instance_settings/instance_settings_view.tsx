// The root's hand-over for the view `instance-settings`: the instance being edited (not always
// the selected one) and the actions wired to the root's.
import * as api from "../../api";
import { failureText } from "../../api/failure_text";
import type { ViewHandOff } from "../../store/view_types";
import { InstanceSettingsScreen } from "./instance_settings_screen";

export function InstanceSettingsView({ state, actions, embedded }: ViewHandOff) {
  const instance = state.instances.find((entry) => entry.id === state.settingsInstanceId);
  if (!instance) return null;
  const back = () => actions.nav(state.settings?.advanced_mode === true ? "play" : "instances");
  const selected = state.selectedId === instance.id;
  // The status is held for the selected instance only; the sync runs for any.
  const checkUpdates = () => {
    if (selected) actions.requestStatus();
    api.syncModpack(instance.id).catch((failure) => actions.showError(failureText(failure)));
  };
  return (
    <InstanceSettingsScreen
      // Another instance starts every section's local state afresh.
      key={instance.id}
      instance={instance}
      settings={state.settings}
      accounts={state.accounts}
      embedded={embedded}
      ensureSymlinkSupport={actions.ensureSymlinkSupport}
      onBack={back}
      onSaveInstance={actions.saveInstance}
      onError={actions.showError}
      onRefresh={() => void actions.refreshInstances()}
      exportOpen={state.packExport !== null || state.shareDialog !== null}
      onExport={(configId) => actions.openPackExport(instance.id, configId)}
      onShare={() => actions.openShareDialog(instance.id)}
      shareChanges={state.shareDialog?.changes ?? 0}
      modStatus={selected ? state.modStatus : null}
      maintaining={state.maintainingIds.has(instance.id)}
      progress={state.progress.get(instance.id) ?? null}
      onCheckUpdates={checkUpdates}
      onDeleted={(id) => {
        const wasSelected = state.selectedId === id;
        void actions.refreshInstances().then((list) => {
          if (wasSelected) actions.selectDefaultOrClear(list ?? state.instances.filter((entry) => entry.id !== id));
        });
        back();
      }}
    />
  );
}
