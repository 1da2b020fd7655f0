// The instance library's drop handlers: a section takes a card dragged from another section, and
// the screen takes a pack file dragged in from outside.
import type { DragEvent } from "react";
import type { Instance } from "../../api/types";
import { carriesFiles, droppedInstanceId, instanceDragType } from "./drag_state";
import { firstPackFile } from "./sections";

/** The section a card sits in: a folder id, or null for "Your instances". */
export type SectionKey = string | null;

export interface CardDragState {
  /** The section a card is dragged from; undefined while no card is dragged. */
  dragFrom: SectionKey | undefined;
  /** The section under the dragged card. */
  over: SectionKey | undefined;
  setOver: (key: SectionKey | undefined) => void;
}

// Only card drags from another section count.
export function sectionDrop(key: SectionKey, drag: CardDragState, instances: readonly Instance[], onSaveInstance: (instance: Instance) => void) {
  const { dragFrom, over, setOver } = drag;
  return {
    onDragOver: (event: DragEvent) => {
      const cardDrag = dragFrom !== undefined || [...event.dataTransfer.types].includes(instanceDragType);
      if (!cardDrag || carriesFiles(event.dataTransfer) || dragFrom === key) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = "move";
      if (over !== key) setOver(key);
    },
    onDragLeave: (event: DragEvent) => {
      const next = event.relatedTarget;
      if (next instanceof Node && event.currentTarget.contains(next)) return;
      if (over === key) setOver(undefined);
    },
    onDrop: (event: DragEvent) => {
      if (carriesFiles(event.dataTransfer)) return;
      event.preventDefault();
      event.stopPropagation();
      setOver(undefined);
      const id = droppedInstanceId(event.dataTransfer);
      const instance = instances.find((entry) => entry.id === id);
      if (instance && instance.featured !== true) onSaveInstance({ ...instance, folder_id: key });
    },
  };
}

/** The screen's handlers for a dragged pack file; none without an import. */
export function fileDrop(filesOver: boolean, setFilesOver: (over: boolean) => void, onImportFile: ((file: File) => void) | undefined) {
  if (!onImportFile) return {};
  return {
    onDragOver: (event: DragEvent) => {
      if (!carriesFiles(event.dataTransfer)) return;
      event.preventDefault();
      if (!filesOver) setFilesOver(true);
    },
    onDragLeave: (event: DragEvent) => {
      const next = event.relatedTarget;
      if (next instanceof Node && event.currentTarget.contains(next)) return;
      setFilesOver(false);
    },
    onDrop: (event: DragEvent) => {
      if (!carriesFiles(event.dataTransfer)) return;
      event.preventDefault();
      setFilesOver(false);
      const file = firstPackFile([...event.dataTransfer.files]);
      if (file) onImportFile(file);
    },
  };
}
