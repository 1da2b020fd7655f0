// Views that cannot be shown in the current state give way to one that can.
import { needsInstance, type ViewId } from "../store/views";

export interface GuardInput {
  view: ViewId;
  hasSelection: boolean;
  advancedMode: boolean;
  skinsAvailable: boolean;
  schematicsAvailable: boolean;
  globalFilesEnabled: boolean;
}

export interface GuardOutcome {
  view: ViewId;
  /** The advanced layout shows the instance library as an overlay instead of a view. */
  openAllInstances: boolean;
}

export function guardView(input: GuardInput): GuardOutcome {
  let view = input.view;
  let openAllInstances = false;
  if (!input.hasSelection && needsInstance(view)) {
    if (input.advancedMode) openAllInstances = true;
    else view = "instances";
  }
  if ((view === "skin" && !input.skinsAvailable) || (view === "schematics" && !input.schematicsAvailable)) {
    view = input.hasSelection ? "play" : "instances";
  }
  if (view === "global-files" && !input.globalFilesEnabled) view = "settings";
  return { view, openAllInstances };
}
