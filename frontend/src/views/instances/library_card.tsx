// One card of the instance library, wired to the screen's actions for its instance.
import type { Instance } from "../../api/types";
import { InstanceCard } from "./instance_card";
import type { InstanceFolder } from "./sections";

/** The instance library's props that its cards read. */
export interface LibraryCardInputs {
  selectedId: string | null;
  runningIds: ReadonlySet<string>;
  maintainingIds: ReadonlySet<string>;
  workingIds: ReadonlySet<string>;
  installingId: string | null;
  onSelect: (id: string) => void;
  onOpenSettings: (id: string) => void;
  onStar: (instance: Instance) => void;
  onSaveInstance: (instance: Instance) => void;
  onPlay: (id: string) => void;
  onDelete: (id: string) => void;
  /** The card menu's "Export…"; without it the entry is not shown. */
  onExport?: (id: string) => void;
  /** The card menu's "Share with friends"; without it the entry is not shown. */
  onShare?: (id: string) => void;
}

/** What the screen adds to its props for a card: the folder's colour, the layout, its own steps. */
export interface LibraryCardContext {
  accent: string | null;
  compact: boolean;
  /** Makes a new folder and answers its id. */
  createFolder: () => string;
  onTagClick: (tag: string) => void;
  onDragStateChange: (from: string | null | undefined) => void;
}

export function libraryCard(instance: Instance, folders: readonly InstanceFolder[], props: LibraryCardInputs, context: LibraryCardContext) {
  return (
    <InstanceCard
      key={instance.id}
      instance={instance}
      folders={folders}
      selected={instance.id === props.selectedId}
      running={props.runningIds.has(instance.id)}
      updating={props.maintainingIds.has(instance.id) || props.workingIds.has(instance.id)}
      installing={instance.id === props.installingId}
      accent={context.accent}
      compact={context.compact}
      onSelect={() => props.onSelect(instance.id)}
      onSettings={() => props.onOpenSettings(instance.id)}
      onStar={() => props.onStar(instance)}
      onAssign={(folderId) => props.onSaveInstance({ ...instance, folder_id: folderId })}
      onNewFolder={() => props.onSaveInstance({ ...instance, folder_id: context.createFolder() })}
      onRename={(name) => props.onSaveInstance({ ...instance, name })}
      onTagClick={context.onTagClick}
      onDragStateChange={context.onDragStateChange}
      onPlay={() => props.onPlay(instance.id)}
      onDelete={() => props.onDelete(instance.id)}
      onExport={props.onExport ? () => props.onExport?.(instance.id) : undefined}
      onShare={props.onShare ? () => props.onShare?.(instance.id) : undefined}
    />
  );
}
