// The root's hand-over for the view `worlds`: the selected instance, whether it can be played,
// and its two callbacks wired to the root's play and save.
import { canPlay, selectedInstance } from "../../store/derived";
import type { ViewHandOff } from "../../store/view_types";
import { withoutWorldAutoJoin } from "./world_rules";
import { WorldsScreen } from "./worlds_screen";

export function renderWorldsView({ state, actions, embedded }: ViewHandOff) {
  const instance = selectedInstance(state);
  if (!instance) return null;
  const id = instance.id;
  return (
    <WorldsScreen
      instanceId={id}
      canPlay={canPlay(state) && !state.runningIds.has(id)}
      embedded={embedded}
      onQuickPlay={(target) => actions.requestPlay(null, target)}
      onRemoved={(folder) => {
        const cleared = withoutWorldAutoJoin(instance, folder);
        if (cleared) actions.saveInstance(cleared);
      }}
    />
  );
}
