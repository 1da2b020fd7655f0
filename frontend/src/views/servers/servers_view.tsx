// The root's hand-over for the view `servers`: the selected instance's id and play state, a
// join through the root's play request, and a removal that clears a quick-play target naming it.
import { canPlay, selectedInstance } from "../../store/derived";
import type { ViewHandOff } from "../../store/view_types";
import { withoutServerAutoJoin } from "./server_rules";
import { ServersScreen } from "./servers_screen";

export function renderServersView({ state, actions, embedded }: ViewHandOff) {
  const instance = selectedInstance(state);
  if (!instance) return null;
  return (
    <ServersScreen
      instanceId={instance.id}
      canPlay={canPlay(state) && !state.runningIds.has(instance.id)}
      embedded={embedded}
      onQuickPlay={(target) => actions.requestPlay(null, target)}
      onRemoved={(ip) => {
        const cleared = withoutServerAutoJoin(instance, ip);
        if (cleared) actions.saveInstance(cleared);
      }}
    />
  );
}
