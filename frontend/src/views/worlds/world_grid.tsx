// The worlds screen's grid: a card per world drawn so far, or the text for no worlds at all or
// none that the filters leave.
import type { WorldRow } from "../../api/worlds";
import { useT } from "../../i18n";
import type { WorldActions } from "./use_world_actions";
import { WorldCard } from "./world_card";
import type { OpenDialog } from "./world_dialogs";

export interface WorldGridProps {
  instanceId: string;
  worlds: readonly WorldRow[];
  /** The worlds the filters leave, and of them those drawn so far. */
  shown: readonly WorldRow[];
  drawn: readonly WorldRow[];
  canPlay: boolean;
  now: number;
  actions: WorldActions;
  onDialog: (dialog: OpenDialog) => void;
}

export function WorldGrid({ instanceId, worlds, shown, drawn, canPlay, now, actions, onDialog }: WorldGridProps) {
  const t = useT();
  if (shown.length === 0) return <p className="worlds-empty text-muted">{t(worlds.length === 0 ? "worlds.emptyNone" : "worlds.emptyFilter")}</p>;
  return (
    <div className="worlds-grid">
      {drawn.map((world) => (
        <WorldCard
          key={world.folder}
          instanceId={instanceId}
          world={world}
          canPlay={canPlay}
          now={now}
          onOpen={() => onDialog({ kind: "detail", world })}
          onStar={() => actions.star(world)}
          onPlay={() => actions.play(world)}
          onDatapacks={() => onDialog({ kind: "datapacks", world })}
          onBackUp={() => actions.backUp(world)}
          onDownload={() => actions.download(world)}
          onOpenFolder={() => actions.openFolder(world)}
          onDelete={() => onDialog({ kind: "delete", world })}
        />
      ))}
    </div>
  );
}
