// The view `worlds`: the selected instance's single-player worlds, from which the game starts
// straight into one, and each world's backup, export, deletion and datapacks.
import { useState } from "react";
import type { QuickPlay } from "../../api/types";
import { useProgressiveList } from "../../components/widgets";
import { useWorldActions } from "./use_world_actions";
import { useWorldList } from "./use_world_list";
import { WorldDialogs, type OpenDialog } from "./world_dialogs";
import { WorldGrid } from "./world_grid";
import { visibleWorlds, type ModeFilter } from "./world_rules";
import { WorldsHeader } from "./worlds_header";
import "./worlds.css";

export interface WorldsScreenProps {
  instanceId: string;
  /** An account exists and the instance is not running. */
  canPlay: boolean;
  embedded: boolean;
  onQuickPlay: (target: QuickPlay) => void;
  /** Told the folder of a deleted world. */
  onRemoved: (folder: string) => void;
}

export function WorldsScreen({ instanceId, canPlay, embedded, onQuickPlay, onRemoved }: WorldsScreenProps) {
  const list = useWorldList(instanceId);
  const { worlds, loading, reload } = list;
  const actions = useWorldActions({ instanceId, list, onQuickPlay, onRemoved });
  const [search, setSearch] = useState("");
  const [mode, setMode] = useState<ModeFilter>("all");
  const [starredOnly, setStarredOnly] = useState(false);
  const [dialog, setDialog] = useState<OpenDialog>(null);
  // A dialog names a world of the instance it was opened for.
  const [dialogInstance, setDialogInstance] = useState(instanceId);
  if (dialogInstance !== instanceId) {
    setDialogInstance(instanceId);
    setDialog(null);
  }

  const anyStarred = worlds?.some((world) => world.starred === true) ?? false;
  // The toggle goes away with the last star, and so does its filter.
  const onlyStarred = starredOnly && anyStarred;
  const shown = visibleWorlds(worlds ?? [], { search, mode, starredOnly: onlyStarred });
  const { shown: drawn } = useProgressiveList(shown, undefined, `${search}\n${mode}\n${onlyStarred}`);
  const now = Date.now();

  return (
    <section className={embedded ? "worlds-screen embedded" : "worlds-screen"}>
      <WorldsHeader
        embedded={embedded}
        count={worlds === null ? null : worlds.length}
        loading={loading}
        search={search}
        onSearch={setSearch}
        mode={mode}
        onMode={setMode}
        starredOnly={anyStarred ? onlyStarred : null}
        onStarredOnly={setStarredOnly}
        onBackups={() => setDialog({ kind: "backups" })}
        onRefresh={reload}
      />
      {worlds !== null && (
        <WorldGrid
          instanceId={instanceId}
          worlds={worlds}
          shown={shown}
          drawn={drawn}
          canPlay={canPlay}
          now={now}
          actions={actions}
          onDialog={setDialog}
        />
      )}
      <WorldDialogs
        dialog={dialog}
        onDialog={setDialog}
        instanceId={instanceId}
        worlds={worlds}
        canPlay={canPlay}
        now={now}
        actions={actions}
        reload={reload}
      />
    </section>
  );
}
