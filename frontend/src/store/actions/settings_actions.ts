// The action on the launcher's settings: shown at once, then saved as a whole record.
import * as api from "../../api";
import type { ActionContext } from "./action_context";
import type { RootActions } from "./root_actions";

export type SettingsActions = Pick<RootActions, "changeSettings">;

export function createSettingsActions({ patch, state, toBanner }: ActionContext): SettingsActions {
  return {
    changeSettings(change, onFailure = "ignore") {
      const held = state().settings;
      if (held === null) return;
      const next = { ...held, ...change };
      patch({ settings: next });
      api.saveSettings(next).catch((failure) => {
        if (onFailure === "banner") toBanner(failure);
        // What was shown was not kept: show what the back end holds.
        api
          .getSettings()
          .then((stored) => patch({ settings: stored }))
          .catch(() => undefined);
      });
    },
  };
}
