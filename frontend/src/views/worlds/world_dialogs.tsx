// The worlds screen's dialogs: a world's detail, its datapacks and its deletion, and the backups
// of the instance; one at a time.
import type { WorldRow } from "../../api/worlds";
import { DatapacksDialog } from "./datapacks_dialog";
import { DeleteWorldDialog } from "./delete_world_dialog";
import type { WorldActions } from "./use_world_actions";
import { WorldBackupsDialog } from "./world_backups_dialog";
import { WorldDetailDialog } from "./world_detail_dialog";

/** The open dialog; the world as it was when the dialog opened. */
export type OpenDialog = { kind: "detail" | "datapacks" | "delete"; world: WorldRow } | { kind: "backups" } | null;

export interface WorldDialogsProps {
  dialog: OpenDialog;
  onDialog: (dialog: OpenDialog) => void;
  instanceId: string;
  worlds: readonly WorldRow[] | null;
  canPlay: boolean;
  now: number;
  actions: WorldActions;
  reload: () => void;
}

export function WorldDialogs({ dialog, onDialog, instanceId, worlds, canPlay, now, actions, reload }: WorldDialogsProps) {
  const closeDialog = () => onDialog(null);
  // The detail follows the list (a star, a reload) while its world is still there.
  const current = (world: WorldRow) => worlds?.find((entry) => entry.folder === world.folder) ?? world;
  return (
    <>
      {dialog?.kind === "detail" && (
        <WorldDetailDialog
          instanceId={instanceId}
          world={current(dialog.world)}
          canPlay={canPlay}
          now={now}
          onPlay={() => actions.play(dialog.world)}
          onDatapacks={() => onDialog({ kind: "datapacks", world: dialog.world })}
          onBackUp={() => actions.backUp(dialog.world)}
          onExport={() => actions.download(dialog.world)}
          onClose={closeDialog}
        />
      )}
      {dialog?.kind === "datapacks" && (
        <DatapacksDialog
          instanceId={instanceId}
          world={dialog.world}
          onClose={() => {
            closeDialog();
            reload();
          }}
        />
      )}
      {dialog?.kind === "delete" && <DeleteWorldDialog name={dialog.world.name} onConfirm={() => actions.remove(dialog.world)} onClose={closeDialog} />}
      {dialog?.kind === "backups" && <WorldBackupsDialog instanceId={instanceId} onClose={closeDialog} />}
    </>
  );
}
