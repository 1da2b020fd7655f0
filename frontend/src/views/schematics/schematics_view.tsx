// The root's hand-over for the view `schematics`: the selected instance, and the settings save
// that the schematic browser uses for its download folders.
import { selectedInstance } from "../../store/derived";
import type { ViewHandOff } from "../../store/view_types";
import { SchematicsScreen } from "./schematics_screen";

export function renderSchematicsView({ state, actions, embedded }: ViewHandOff) {
  const instance = selectedInstance(state);
  if (!instance) return null;
  return (
    <SchematicsScreen
      key={instance.id}
      instance={instance}
      embedded={embedded}
      settings={state.settings}
      onSaveSettings={(change) => actions.changeSettings(change, "banner")}
    />
  );
}
