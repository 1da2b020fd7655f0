// The root's sidebar: the views, the running game, the active instance, in the advanced layout the
// instance rail, and the account button at its foot.
import { AccountButton } from "../chrome/account_menu";
import { useBuildFeatures } from "../components/build_features";
import { Sidebar } from "../chrome/sidebar";
import type { RootActions } from "../store/actions";
import { overrideAccount, selectedInstance, skinsAvailable } from "../store/derived";
import type { RootState, RootStore } from "../store/state";
import { onFirstUse } from "./on_first_use";

// The advanced layout's instance rail brings the instance library's cards: fetched when first shown.
const RootInstanceRail = onFirstUse(async () => (await import("../chrome/instance_rail")).RootInstanceRail);

export function RootSidebar({ state, store, actions }: { state: RootState; store: RootStore; actions: RootActions }) {
  const { patch } = store;
  const { view, selectedId, settings, accounts } = state;
  const selected = selectedInstance(state);
  const override = overrideAccount(state);
  const advancedMode = settings?.advanced_mode === true;
  const features = useBuildFeatures();
  return (
    <Sidebar
      view={view}
      running={state.runningIds.size > 0}
      activeName={selected?.name ?? null}
      hasInstance={selectedId !== null}
      skinsAvailable={skinsAvailable(state)}
      schematicsAvailable={state.schematicsAvailable}
      globalFilesAvailable={settings?.global_files_enabled === true}
      advancedMode={advancedMode}
      onChange={actions.nav}
      onStop={actions.stop}
      onViewLogs={actions.openLogViewer}
      onActiveClick={() => {
        if (selectedId !== null) actions.openInstanceSettings(selectedId, false);
      }}
      onOpenPalette={() => patch({ paletteOpen: true })}
      onShowAbout={() => patch({ aboutOpen: true })}
      onAddInstance={() => patch({ addInstanceOpen: true })}
      rail={advancedMode ? <RootInstanceRail state={state} store={store} actions={actions} /> : undefined}
      footer={
        <AccountButton
          store={accounts}
          avatarVersion={state.avatarVersion}
          activeId={override?.id ?? null}
          overridden={override !== null}
          recheckSignal={state.recheckSignal}
          onSelect={actions.selectAccount}
          onRemove={actions.removeAccount}
          onMicrosoftLogin={actions.startMsLogin}
          onAddOffline={actions.addOfflineAccount}
          features={features}
        />
      }
    />
  );
}
