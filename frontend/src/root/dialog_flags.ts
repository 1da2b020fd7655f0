// Which of the root's dialogs are drawn. The add-instance dialog, the onboarding and the
// all-instances overlay keep their state here but have no component yet: they count as closed.
import type { RootState } from "./state";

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
    state.paletteOpen
  );
}

/** The onboarding is drawn over everything (and keeps the introductions back) once it exists. */
export function onboardingShown(_state: RootState): boolean {
  return false;
}
