// The root's keys, for its whole life.
import { useEffect } from "react";
import type { RootActions } from "../store/actions";
import type { RootStore } from "../store/state";
import { dialogOpen } from "./dialog_flags";

// Ctrl+K or Cmd+K toggles the palette everywhere; Escape on the play view with no dialog open goes
// to the instance library. Both decide on the newest state, as updated by every earlier key.
export function useRootKeys(store: RootStore, actions: RootActions) {
  const { patch } = store;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === "k") {
        event.preventDefault();
        patch((current) => ({ paletteOpen: !current.paletteOpen }));
      } else if (event.key === "Escape") {
        const current = store.get();
        if (current.view !== "play" || dialogOpen(current)) return;
        actions.nav("instances");
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [store, actions, patch]);
}
