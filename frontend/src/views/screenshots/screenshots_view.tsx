// The root's hand-over for the view `screenshots`: the selected instance and the layout.
import type { ViewHandOff } from "../../store/view_types";
import { ScreenshotsScreen } from "./screenshots_screen";

export function renderScreenshotsView({ state, embedded }: ViewHandOff) {
  if (state.selectedId === null) return null;
  return <ScreenshotsScreen instanceId={state.selectedId} embedded={embedded} />;
}
