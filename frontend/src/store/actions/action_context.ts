// What every group of the root's actions works with: the store, the banner and the composed
// actions, so that one group asks another's action without knowing where it lives.
import { failureText } from "../../api/failure_text";
import type { PlainErrorContext } from "../../api/plain_error";
import type { Instance } from "../../api/types";
import type { RootStore } from "../state";
import type { RootActions } from "./root_actions";

export interface ActionContext {
  store: RootStore;
  patch: RootStore["patch"];
  state: RootStore["get"];
  showError(text: string, about?: PlainErrorContext): void;
  /** A failure's text on the banner. */
  toBanner(failure: unknown): void;
  /** Puts an instance record the back end answered in place of the held one; anything else is dropped. */
  replaceInstance(updated: Instance | null): void;
  /** The composed actions; read when an action runs, after every group was made. */
  actions(): RootActions;
}

export const ignore = () => undefined;

export function createActionContext(store: RootStore, actions: () => RootActions): ActionContext {
  const { patch } = store;
  const showError = (text: string, about?: PlainErrorContext) => patch({ error: text, errorExpanded: false, errorAbout: about ?? null });
  return {
    store,
    patch,
    state: store.get,
    showError,
    toBanner: (failure) => showError(failureText(failure)),
    replaceInstance(updated) {
      if (!updated || typeof updated !== "object" || typeof updated.id !== "string") return;
      const record = updated;
      patch((current) => ({
        instances: current.instances.map((instance) => (instance.id === record.id ? record : instance)),
      }));
    },
    actions,
  };
}
