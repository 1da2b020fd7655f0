// The dragged card's id for the page's life: drop targets that cannot read the drag data during
// the drag (only at the drop) ask here.
let draggedId: string | null = null;

export const instanceDragType = "text/instance";

export function setDraggedInstance(id: string | null): void {
  draggedId = id;
}

export function draggedInstance(): string | null {
  return draggedId;
}

/** The dropped instance id: the drag data's own types first, then the page-wide id. */
export function droppedInstanceId(data: Pick<DataTransfer, "getData"> | null): string | null {
  const own = data?.getData(instanceDragType) || data?.getData("text/plain") || "";
  return own !== "" ? own : draggedId;
}

/** Whether a drag carries files rather than a card. */
export function carriesFiles(data: Pick<DataTransfer, "types"> | null): boolean {
  return data !== null && [...data.types].includes("Files") && !(data.types as readonly string[]).includes(instanceDragType);
}
