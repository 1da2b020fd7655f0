// The root's side of the add-instance dialog: starting a new-pack install (its events then take
// over, see root/events.ts) and taking in an instance the dialog created directly.
import * as api from "../../api";
import type { Instance } from "../../api/types";
import type { RootActions } from "../../store/actions";
import type { RootStore } from "../../store/state";
import { failureText } from "../../api/failure_text";
import type { ManualFile } from "./pending_pack";

const ignore = () => undefined;

export interface InstallRoad {
  installModpack(source: string, projectId: string, versionId: string, name: string, optional: string[], manual: ManualFile[]): void;
  installModpackFile(source: string, path: string, name: string, optional: string[], manual: ManualFile[]): void;
  /** Custom, packwiz and import: close, reload settings and list, select it on the play view. */
  created(instance: Instance): void;
  /** A featured pack chosen in the modpack browser: close and show its instance on the play view. */
  openFeatured(instanceId: string): void;
  close(): void;
}

export function createInstallRoad(store: RootStore, actions: RootActions): InstallRoad {
  const { patch } = store;
  const closed = { addInstanceOpen: false, importOnly: false, initialPackwiz: null, initialImportFile: null };
  // Only the start call's own failure ends here; the install's end arrives as `pack://done`.
  const started = (call: Promise<unknown>) => {
    patch({ installing: true });
    call.catch((failure) => {
      patch({ installing: false });
      actions.showError(failureText(failure));
    });
  };
  return {
    installModpack(source, projectId, versionId, name, optional, manual) {
      started(api.installModpack(source, projectId, versionId, name, optional, manual));
    },
    installModpackFile(source, path, name, optional, manual) {
      started(api.installModpackFile(path, source, name, optional, manual));
    },
    created(instance) {
      patch(closed);
      // An import may have added instance folders to the settings.
      api
        .getSettings()
        .then((settings) => patch({ settings }))
        .catch(ignore);
      void actions.refreshInstances().then(() => {
        actions.selectInstance(instance.id);
        patch({ view: "play" });
      });
    },
    openFeatured(instanceId) {
      patch(closed);
      actions.selectInstance(instanceId);
      patch({ view: "play" });
    },
    close() {
      patch(closed);
    },
  };
}
