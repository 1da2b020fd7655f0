// The add-instance dialog as the root opens it: its install road and the root's settings, featured
// packs and error banner.
import { useMemo } from "react";
import { createInstallRoad } from "../dialogs/add_instance/install_road";
import type { RootActions } from "../store/actions";
import type { CommandContext } from "../store/command_context";
import { featuredEnabled } from "../store/selection";
import type { RootState, RootStore } from "../store/state";
import { onFirstUse } from "./on_first_use";

// The dialog's script is fetched when it first opens.
const AddInstanceDialog = onFirstUse(async () => (await import("../dialogs/add_instance/add_instance_dialog")).AddInstanceDialog);

export interface RootAddInstanceProps {
  state: RootState;
  store: RootStore;
  actions: RootActions;
  context: CommandContext;
}

export function RootAddInstance({ state, store, actions, context }: RootAddInstanceProps) {
  const road = useMemo(() => createInstallRoad(store, actions), [store, actions]);
  return (
    <AddInstanceDialog
      installing={state.installing}
      detailInstanceId={state.selectedId}
      settings={state.settings}
      applySettings={context.applySettings}
      featured={state.featured}
      featuredEnabled={featuredEnabled(state.settings)}
      importOnly={state.importOnly}
      initialPackwiz={state.initialPackwiz}
      initialImportFile={state.initialImportFile}
      onClose={road.close}
      onCreated={road.created}
      onInstallModpack={road.installModpack}
      onInstallModpackFile={road.installModpackFile}
      onError={actions.showError}
      onOpenFeatured={road.openFeatured}
      onEnableFeatured={() => actions.changeSettings({ show_featured: true }, "banner")}
    />
  );
}
