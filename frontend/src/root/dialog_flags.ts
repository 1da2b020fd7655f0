// Which of the root's dialogs are drawn.
import type { RootState } from "../store/state";

/** A drawn dialog that Escape closes itself, so that Escape does not also leave the play view. */
export function dialogOpen(state: RootState): boolean {
  return (
    state.flavorPrompt !== null ||
    state.msLogin !== null ||
    (state.logViewer !== null && state.selectedId !== null) ||
    state.upload !== null ||
    state.changelog !== null ||
    state.restartVersion !== null ||
    state.aboutOpen ||
    state.paletteOpen ||
    state.addInstanceOpen ||
    state.packExport !== null ||
    state.shareDialog !== null ||
    (state.allInstancesOpen && state.settings !== null) ||
    onboardingShown(state)
  );
}

/** The onboarding is drawn over everything (and keeps the introductions back) once it exists. */
export function onboardingShown(state: RootState): boolean {
  return state.onboardingOpen && state.settings !== null;
}
