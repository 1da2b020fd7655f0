// What the worlds screen does with one world: star it (shown at once), play it, back it up, export
// it, open its folder and delete it, each failure told in a toast.
import { useRef } from "react";
import { openDir } from "../../api/app";
import { failureText } from "../../api/failure_text";
import type { QuickPlay } from "../../api/types";
import { deleteWorld, toggleStar, type WorldRow } from "../../api/worlds";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";
import type { WorldList } from "./use_world_list";
import { backUpWorld, exportWorldZip } from "./world_jobs";

export interface WorldActionsInput {
  instanceId: string;
  list: WorldList;
  onQuickPlay: (target: QuickPlay) => void;
  /** Told the folder of a deleted world. */
  onRemoved: (folder: string) => void;
}

export function useWorldActions({ instanceId, list, onQuickPlay, onRemoved }: WorldActionsInput) {
  const t = useT();
  const { worlds, reload, change } = list;
  // Read when the deletion is answered: the newest hand-over holds the newest instance record.
  const removed = useRef(onRemoved);
  removed.current = onRemoved;

  const star = (world: WorldRow) => {
    if (!worlds) return;
    change((list) => list.map((entry) => (entry.folder === world.folder ? { ...entry, starred: !entry.starred } : entry)));
    toggleStar(instanceId, "worlds", world.folder).catch(reload);
  };

  const play = (world: WorldRow) => onQuickPlay({ kind: "world", folder: world.folder });
  const backUp = (world: WorldRow) => void backUpWorld(instanceId, world, t);
  const download = (world: WorldRow) => void exportWorldZip(instanceId, world, t);
  const openFolder = (world: WorldRow) => void openDir(instanceId, `saves/${world.folder}`).catch(() => undefined);

  const remove = (world: WorldRow) => {
    deleteWorld(instanceId, world.folder).then(
      () => {
        change((list) => list.filter((entry) => entry.folder !== world.folder));
        removed.current(world.folder);
        toast(t("worlds.deletedToast", { name: world.name }), "success");
      },
      (failure: unknown) => toast(failureText(failure), "error"),
    );
  };
  return { star, play, backUp, download, openFolder, remove };
}

export type WorldActions = ReturnType<typeof useWorldActions>;
