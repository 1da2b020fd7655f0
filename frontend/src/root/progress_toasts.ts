// One progress toast per instance with background work (modpack updates, syncs, installs),
// except the selected instance on the play view, which shows that progress itself.
import { dismissToast, progressToast } from "../components/toasts";
import type { TFunction } from "../i18n";
import type { RootActions } from "../store/actions";
import { downloadToastKey } from "./events";
import { progressText } from "../store/progress_text";
import type { RootState, RootStore } from "../store/state";

/** The bar's per cent; null (an indeterminate bar) while the amount of work is unknown. */
export function progressPercent(current: number | undefined, total: number | undefined): number | null {
  if (total === undefined || !(total > 0) || current === undefined) return null;
  return Math.min(100, Math.round((current / total) * 100));
}

type Inputs = Pick<RootState, "maintainingIds" | "progress" | "view" | "selectedId" | "instances">;

const changed = (before: Inputs | null, now: Inputs) =>
  before === null ||
  before.maintainingIds !== now.maintainingIds ||
  before.progress !== now.progress ||
  before.view !== now.view ||
  before.selectedId !== now.selectedId ||
  before.instances !== now.instances;

/** Keeps the toasts in step with the store; the returned function stops following it. */
export function followProgressToasts(store: RootStore, actions: RootActions, text: TFunction): () => void {
  let last: Inputs | null = null;
  const raised = new Set<string>();
  const sync = () => {
    const state = store.get();
    if (!changed(last, state)) return;
    last = state;
    const seen = new Set<string>();
    for (const id of state.maintainingIds) {
      seen.add(id);
      const key = downloadToastKey(id);
      if (id === state.selectedId && state.view === "play") {
        dismissToast(key);
        raised.delete(id);
        continue;
      }
      const entry = state.progress.get(id);
      const name = state.instances.find((instance) => instance.id === id)?.name;
      const message = name || (entry?.message ? progressText(entry.message, text) : "") || text("page.installingModpack");
      progressToast(key, message, progressPercent(entry?.current, entry?.total), () => actions.cancelFromToast(id));
      raised.add(id);
    }
    // Work that ended without its own event leaves no toast behind.
    for (const id of [...raised]) {
      if (seen.has(id)) continue;
      dismissToast(downloadToastKey(id));
      raised.delete(id);
    }
  };
  sync();
  return store.subscribe(sync);
}
