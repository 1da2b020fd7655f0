// Renaming an instance in place on its card: a double click on the name (not on a featured
// instance) opens the field, a single click selects; the new name is saved when it differs.
import { useState } from "react";
import type { Instance } from "../../api/types";
import { useClickOrDoubleClick } from "./click_or_double";

export function useCardRename(instance: Instance, featured: boolean, onSelect: () => void, onRename: (name: string) => void) {
  const [renaming, setRenaming] = useState<string | null>(null);
  const nameClicks = useClickOrDoubleClick(onSelect, () => setRenaming(instance.name), !featured);

  const finishRename = (save: boolean) => {
    const text = (renaming ?? "").trim();
    setRenaming(null);
    if (save && text !== "" && text !== instance.name) onRename(text);
  };
  return { renaming, setRenaming, nameClicks, finishRename };
}
