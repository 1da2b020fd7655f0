// The root keeps the shown view one that can be shown: a featured selection leaves with the
// featured packs, the view guards move off a view that the settings or the selection close, and
// each view's one-time introduction shows when the view first does.
import { useEffect } from "react";
import type { RootActions } from "../store/actions";
import { hasIntroduction, isIntroShown, markIntroShown } from "../store/intro_marks";
import { currentAccount, firstNotFeatured } from "../store/selection";
import type { RootState, RootStore } from "../store/state";
import { needsInstance } from "../store/views";
import { onboardingShown } from "./dialog_flags";
import { guardView } from "./view_guards";

export function useViewUpkeep(state: RootState, store: RootStore, actions: RootActions) {
  const { patch } = store;
  const { selectedId, instances, accounts, settings, view, schematicsAvailable, tabIntroView, onboardingOpen } = state;

  // Featured packs switched off: a featured selection moves to the first other instance.
  useEffect(() => {
    if (settings?.show_featured !== false) return;
    const selected = instances.find((instance) => instance.id === selectedId);
    if (!selected?.featured) return;
    const next = firstNotFeatured(instances);
    if (next !== null) actions.selectInstance(next);
    else patch({ selectedId: null });
  }, [settings, selectedId, instances, actions, patch]);

  // View guards, once settings are loaded.
  useEffect(() => {
    if (settings === null) return;
    const outcome = guardView({
      view,
      hasSelection: selectedId !== null,
      advancedMode: settings.advanced_mode === true,
      skinsAvailable: currentAccount(accounts)?.kind === "microsoft",
      schematicsAvailable,
      globalFilesEnabled: settings.global_files_enabled === true,
    });
    if (outcome.view !== view) patch({ view: outcome.view });
    if (outcome.openAllInstances) patch({ allInstancesOpen: true });
  }, [settings, selectedId, view, accounts, schematicsAvailable, patch]);

  // The view's one-time introduction. Read from the store: a guard may just have moved the view.
  // The onboarding holds it back; its end lets the current view's introduction show.
  useEffect(() => {
    const current = store.get();
    if (current.tabIntroView !== null && current.tabIntroView !== current.view) {
      // Leaving the view hides its introduction for good.
      patch({ tabIntroView: null });
    }
    const shown = current.view;
    const held = current.settings;
    if (held === null || current.tabIntroView === shown || onboardingShown(current)) return;
    if (shown === "global-files" && held.global_files_enabled !== true) return;
    if (needsInstance(shown) && current.selectedId === null) return;
    if (!hasIntroduction(shown) || isIntroShown(shown)) return;
    // Marked when shown, so that it shows once even when it is never dismissed.
    markIntroShown(shown);
    patch({ tabIntroView: shown });
  }, [settings, view, selectedId, tabIntroView, onboardingOpen, store, patch]);
}
