// An instance card dragged to another section: the drag carries the instance's id, and the
// library is told the section it left until the drag ends.
import { useState, type DragEvent } from "react";
import type { Instance } from "../../api/types";
import { instanceDragType, setDraggedInstance } from "./drag_state";
import { folderIdOf } from "./sections";

export function useCardDrag(instance: Instance, onDragStateChange?: (from: string | null | undefined) => void) {
  const [dragging, setDragging] = useState(false);
  const dragStart = (event: DragEvent) => {
    event.dataTransfer.setData(instanceDragType, instance.id);
    event.dataTransfer.setData("text/plain", instance.id);
    event.dataTransfer.effectAllowed = "move";
    setDraggedInstance(instance.id);
    setDragging(true);
    onDragStateChange?.(folderIdOf(instance));
  };
  const dragEnd = () => {
    setDraggedInstance(null);
    setDragging(false);
    onDragStateChange?.(undefined);
  };
  return { dragging, dragStart, dragEnd };
}
