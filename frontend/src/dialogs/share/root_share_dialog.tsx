// The share dialog as the root opens it: for an instance of its list, closed through its state.
// Every change and the closing reload the instance list, whose share records the views show.
import type { RootActions } from "../../store/actions";
import type { RootState, RootStore } from "../../store/state";
import { ShareDialog } from "./share_dialog";

export function RootShareDialog({ state, store, actions }: { state: RootState; store: RootStore; actions: RootActions }) {
  const request = state.shareDialog;
  const instance = request && state.instances.find((entry) => entry.id === request.instanceId);
  if (!request || !instance) return null;
  return (
    <ShareDialog
      key={instance.id}
      instance={instance}
      onChanged={() => {
        store.patch((current) => ({
          shareDialog: current.shareDialog && { ...current.shareDialog, changes: current.shareDialog.changes + 1 },
        }));
        void actions.refreshInstances();
      }}
      onClose={() => {
        store.patch({ shareDialog: null });
        void actions.refreshInstances();
      }}
    />
  );
}
