// The actions on an instance's pack: the flavor check before a signed pack's first launch, the
// retry of its missing files, and its lock.
import * as api from "../../api";
import type { QuickPlay } from "../../api/types";
import { readFlavorGroups } from "../../components/flavor_picker/flavor_rules";
import { selectedInstance } from "../derived";
import type { ActionContext } from "./action_context";
import type { RootActions } from "./root_actions";

export type PackActions = Pick<RootActions, "requestPlay" | "confirmFlavors" | "retryMissing" | "toggleLock">;

export function createPackActions({ store, patch, state, toBanner, replaceInstance, actions }: ActionContext): PackActions {
  function storeFlavorsAndLaunch(id: string, flavors: string[], quickPlay: QuickPlay | null) {
    api
      .setPackwizFlavors(id, flavors)
      .then((updated) => {
        replaceInstance(updated);
        actions().launchInstance(id, quickPlay);
      })
      .catch(toBanner);
  }

  return {
    requestPlay(instanceId, quickPlay = null) {
      const id = instanceId ?? state().selectedId;
      if (!id) return;
      const instance = state().instances.find((entry) => entry.id === id);
      const pack = instance?.pack;
      if (!instance || pack?.kind !== "packwiz" || pack.unsup !== true || instance.unsup_flavors != null) {
        actions().launchInstance(id, quickPlay);
        return;
      }
      // A signed pack whose flavors were never chosen: ask for them first.
      if (state().selectedId !== id) actions().selectInstance(id);
      const prompt = { instanceId: id, quickPlay, groups: "loading" as const };
      patch({ view: "play", flavorPrompt: prompt });
      api
        .inspectPackwizFlavors(pack.url)
        .then((groups) => {
          if (state().flavorPrompt !== prompt) return;
          const list = readFlavorGroups(groups);
          if (list.length === 0) {
            patch({ flavorPrompt: null });
            storeFlavorsAndLaunch(id, [], quickPlay);
            return;
          }
          // The dialog shows the picker; its confirm comes back through `confirmFlavors`.
          patch({ flavorPrompt: { ...prompt, groups: list } });
        })
        .catch((failure) => {
          if (state().flavorPrompt === prompt) patch({ flavorPrompt: null });
          toBanner(failure);
        });
    },

    confirmFlavors(choiceIds) {
      const prompt = state().flavorPrompt;
      if (!prompt) return;
      patch({ flavorPrompt: null });
      storeFlavorsAndLaunch(prompt.instanceId, choiceIds, prompt.quickPlay);
    },

    retryMissing() {
      const instance = selectedInstance(state());
      const kind = instance?.pack?.kind;
      if (!instance || (kind !== "packwiz" && kind !== "modrinth" && kind !== "curseforge")) return;
      const id = instance.id;
      store.refs.retrying.add(id);
      const started = kind === "packwiz" ? api.syncModpack(id) : api.updateModpack(id, null);
      started.catch((failure) => {
        store.refs.retrying.delete(id);
        toBanner(failure);
      });
    },

    toggleLock(instanceId) {
      const locked = state().instances.find((entry) => entry.id === instanceId)?.modpack_locked ?? true;
      api
        .setModpackLocked(instanceId, !locked)
        .then(() => api.getInstance(instanceId))
        .then((instance) => actions().saveInstance(instance))
        .catch(toBanner);
    },
  };
}
