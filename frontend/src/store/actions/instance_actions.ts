// The actions on the instance list and the selection: choosing, reloading, saving, deleting,
// and what hangs on the selected instance (its status, its content, its log).
import * as api from "../../api";
import { recordLastClicked } from "../recency";
import { defaultInstanceId, featuredEnabled } from "../selection";
import { ignore, type ActionContext } from "./action_context";
import type { RootActions } from "./root_actions";

export type InstanceActions = Pick<
  RootActions,
  | "selectInstance"
  | "selectDefaultOrClear"
  | "refreshInstances"
  | "requestStatus"
  | "deleteInstance"
  | "saveInstance"
  | "contentChanged"
  | "uploadLog"
>;

export function createInstanceActions({ patch, state, toBanner, replaceInstance, actions }: ActionContext): InstanceActions {
  return {
    selectInstance(id) {
      patch((current) => ({
        selectedId: id,
        recencyVersion: current.recencyVersion + 1,
        modStatus: null,
        statusRequest: current.statusRequest + 1,
        // Held without a save: the back end records the selection itself.
        settings: current.settings ? { ...current.settings, selected_instance: id } : null,
      }));
      recordLastClicked(id);
      api.setActiveInstance(id).catch(ignore);
    },

    selectDefaultOrClear(list) {
      const next = defaultInstanceId(list, featuredEnabled(state().settings));
      if (next !== null) actions().selectInstance(next);
      else patch({ selectedId: null, modStatus: null });
    },

    async refreshInstances() {
      try {
        const list = await api.getInstances();
        const instances = Array.isArray(list) ? list : [];
        patch({ instances });
        return instances;
      } catch {
        return null;
      }
    },

    requestStatus() {
      patch((current) => ({ statusRequest: current.statusRequest + 1 }));
    },

    deleteInstance(id) {
      api
        .deleteInstance(id)
        .then(async () => {
          const list = (await actions().refreshInstances()) ?? state().instances.filter((entry) => entry.id !== id);
          if (state().selectedId === id) actions().selectDefaultOrClear(list);
        })
        .catch(toBanner);
    },

    saveInstance(instance) {
      replaceInstance(instance);
      api.updateInstance(instance).catch(toBanner);
    },

    contentChanged() {
      patch((current) => ({ contentVersion: current.contentVersion + 1 }));
    },

    uploadLog() {
      const id = state().selectedId;
      if (id === null) return;
      patch({ uploading: true, error: null, errorExpanded: false });
      api
        .uploadLog(id)
        .then((upload) => patch({ upload }))
        .catch(toBanner)
        .finally(() => patch({ uploading: false }));
    },
  };
}
