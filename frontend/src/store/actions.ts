// The root's actions: what the views, the sidebar, the dialogs, the events and the command
// context ask of it. Made once from one group per thing they touch; every action reads the
// newest state when it runs.
import { createAccountActions } from "./actions/account_actions";
import { createActionContext } from "./actions/action_context";
import { createDialogActions } from "./actions/dialog_actions";
import { createInstanceActions } from "./actions/instance_actions";
import { createLaunchActions } from "./actions/launch_actions";
import { createPackActions } from "./actions/pack_actions";
import type { RootActions } from "./actions/root_actions";
import { createSettingsActions } from "./actions/settings_actions";
import type { RootStore } from "./state";

export type { RootActions } from "./actions/root_actions";

export function createRootActions(store: RootStore): RootActions {
  const context = createActionContext(store, () => actions);
  const actions: RootActions = {
    showError: context.showError,
    ...createInstanceActions(context),
    ...createLaunchActions(context),
    ...createPackActions(context),
    ...createAccountActions(context),
    ...createSettingsActions(context),
    ...createDialogActions(context),
  };
  return actions;
}
