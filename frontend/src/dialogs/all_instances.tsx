// The advanced layout's all-instances overlay: the instance library, compact and without its
// own header, in a modal over the whole window.
import { FolderPlus, Plus, X } from "lucide-react";
import { useId } from "react";
import { FrameDialog } from "../components/frame_dialog";
import { useDelayedClose } from "../components/widgets";
import { useT } from "../i18n";
import type { RootActions } from "../store/actions";
import type { RootState, RootStore } from "../store/state";
import { instanceListActions, instanceListInputs } from "../views/instances/hand_off";
import { openWithDroppedPack } from "../views/instances/dropped_pack";
import { appendFolder, InstancesScreen, type InstancesScreenProps } from "../views/instances/instances_screen";

export type AllInstancesOverlayProps = Omit<InstancesScreenProps, "embedded" | "foldersAboveInstances"> & {
  onClose: () => void;
};

export function AllInstancesOverlay({ onClose, ...screen }: AllInstancesOverlayProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={760}>
      <div className="lx-all-instances">
        <div className="dialog-head lx-all-instances-head">
          <h2 id={titleId} className="dialog-title">{t("instances.title")}</h2>
          <button
            type="button"
            className="btn btn-secondary btn-sm"
            onClick={() => appendFolder(screen.folders, t("instances.newFolder"), screen.onSaveFolders)}
          >
            <FolderPlus size={14} aria-hidden="true" />
            {t("instances.newFolder")}
          </button>
          <button type="button" className="btn vizad-btn btn-sm" onClick={screen.onAdd}>
            <Plus size={14} aria-hidden="true" />
            {t("instances.newInstance")}
          </button>
          <button type="button" className="icon-btn" aria-label={t("common.close")} title={t("common.close")} onClick={close}>
            <X size={16} aria-hidden="true" />
          </button>
        </div>
        <div className="dialog-body lx-all-instances-body">
          <InstancesScreen {...screen} embedded />
        </div>
      </div>
    </FrameDialog>
  );
}

export interface RootAllInstancesProps {
  state: RootState;
  store: RootStore;
  actions: RootActions;
}

/** The overlay as the root opens it: a choice or an instance's settings also close it. */
export function RootAllInstances({ state, store, actions }: RootAllInstancesProps) {
  const { patch } = store;
  const closeNow = () => patch({ allInstancesOpen: false });
  const wired = instanceListActions(actions, true);
  const { foldersAboveInstances: _above, ...inputs } = instanceListInputs(state);
  return (
    <AllInstancesOverlay
      {...inputs}
      {...wired}
      onSelect={(id) => {
        closeNow();
        wired.onSelect(id);
      }}
      onOpenSettings={(id) => {
        closeNow();
        wired.onOpenSettings(id);
      }}
      onAdd={() => patch({ addInstanceOpen: true })}
      onImportFile={(file) => void openWithDroppedPack(actions, file)}
      onClose={closeNow}
    />
  );
}
