// The view `worlds`: the selected instance's single-player worlds, from which the game starts
// straight into one, and each world's backup, export, deletion and datapacks.
import { useRef, useState } from "react";
import { openDir } from "../../api/app";
import type { QuickPlay } from "../../api/types";
import { deleteWorld, toggleStar, type WorldRow } from "../../api/worlds";
import { toast } from "../../components/toasts";
import { useProgressiveList } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { DatapacksDialog } from "./datapacks_dialog";
import { DeleteWorldDialog } from "./delete_world_dialog";
import { useWorldList } from "./use_world_list";
import { WorldBackupsDialog } from "./world_backups_dialog";
import { WorldCard } from "./world_card";
import { WorldDetailDialog } from "./world_detail_dialog";
import { backUpWorld, exportWorldZip } from "./world_jobs";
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

/** The open dialog; the world as it was when the dialog opened. */
type OpenDialog = { kind: "detail" | "datapacks" | "delete"; world: WorldRow } | { kind: "backups" } | null;

export function WorldsScreen({ instanceId, canPlay, embedded, onQuickPlay, onRemoved }: WorldsScreenProps) {
  const t = useT();
  const { worlds, loading, reload, change } = useWorldList(instanceId);
  // Read when the deletion is answered: the newest hand-over holds the newest instance record.
  const removed = useRef(onRemoved);
  removed.current = onRemoved;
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

  const closeDialog = () => setDialog(null);
  // The detail follows the list (a star, a reload) while its world is still there.
  const current = (world: WorldRow) => worlds?.find((entry) => entry.folder === world.folder) ?? world;

  let body = null;
  if (worlds !== null) {
    if (shown.length === 0)
      body = <p className="worlds-empty text-muted">{t(worlds.length === 0 ? "worlds.emptyNone" : "worlds.emptyFilter")}</p>;
    else
      body = (
        <div className="worlds-grid">
          {drawn.map((world) => (
            <WorldCard
              key={world.folder}
              instanceId={instanceId}
              world={world}
              canPlay={canPlay}
              now={now}
              onOpen={() => setDialog({ kind: "detail", world })}
              onStar={() => star(world)}
              onPlay={() => play(world)}
              onDatapacks={() => setDialog({ kind: "datapacks", world })}
              onBackUp={() => backUp(world)}
              onDownload={() => download(world)}
              onOpenFolder={() => openFolder(world)}
              onDelete={() => setDialog({ kind: "delete", world })}
            />
          ))}
        </div>
      );
  }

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
      {body}
      {dialog?.kind === "detail" && (
        <WorldDetailDialog
          instanceId={instanceId}
          world={current(dialog.world)}
          canPlay={canPlay}
          now={now}
          onPlay={() => play(dialog.world)}
          onDatapacks={() => setDialog({ kind: "datapacks", world: dialog.world })}
          onBackUp={() => backUp(dialog.world)}
          onExport={() => download(dialog.world)}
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
      {dialog?.kind === "delete" && <DeleteWorldDialog name={dialog.world.name} onConfirm={() => remove(dialog.world)} onClose={closeDialog} />}
      {dialog?.kind === "backups" && <WorldBackupsDialog instanceId={instanceId} onClose={closeDialog} />}
    </section>
  );
}
