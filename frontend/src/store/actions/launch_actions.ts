// The actions on a game run and the work in progress: launching, stopping, cancelling.
import * as api from "../../api";
import { withEntry, withId, withoutEntry, withoutId } from "../state";
import { ignore, type ActionContext } from "./action_context";
import type { RootActions } from "./root_actions";

export type LaunchActions = Pick<RootActions, "launchInstance" | "stop" | "cancel" | "cancelFromToast">;

export function createLaunchActions({ store, patch, state, toBanner, actions }: ActionContext): LaunchActions {
  return {
    launchInstance(id, quickPlay = null) {
      if (state().selectedId !== id) actions().selectInstance(id);
      patch((current) => ({
        error: null,
        errorExpanded: false,
        progress: withoutEntry(current.progress, id),
        workingIds: withId(current.workingIds, id),
        // The last run's crash line goes with the new attempt.
        runs: withoutEntry(current.runs, id),
        view: "play",
      }));
      api.launch(id, quickPlay).catch((failure) => {
        toBanner(failure);
        patch((current) => ({ workingIds: withoutId(current.workingIds, id) }));
      });
    },

    stop() {
      const { selectedId, runningIds } = state();
      const target =
        selectedId !== null && runningIds.has(selectedId) ? selectedId : ([...runningIds][0] ?? selectedId);
      if (target === null) return;
      const asked = (stopped: boolean) =>
        patch((current) => {
          const run = current.runs.get(target);
          return { runs: withEntry(current.runs, target, { startedAt: run?.startedAt ?? null, exitCode: run?.exitCode ?? null, stopped }) };
        });
      // Marked before the answer: the exit may arrive first.
      asked(true);
      api.stop(target).catch((failure) => {
        asked(false);
        toBanner(failure);
      });
    },

    cancel() {
      const { selectedId, installingId } = state();
      if (selectedId === null) return;
      api.cancelOp(selectedId === installingId ? "__install__" : selectedId).catch(toBanner);
    },

    cancelFromToast(id) {
      if (id === store.refs.currentInstallId) {
        store.refs.cancelFromToast = true;
        api.cancelOp("__install__").catch(ignore);
      } else {
        api.cancelOp(id).catch(ignore);
      }
    },
  };
}
