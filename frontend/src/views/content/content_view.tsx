// The root's hand-over for the view `mods`: the selected instance's facts as the screen's
// properties, and its two callbacks wired to the root's actions.
import { locked, selectedInstance } from "../../store/derived";
import type { ViewHandOff } from "../../store/view_types";
import { ContentScreen } from "./content_screen";

const text = (value: unknown): string => (typeof value === "string" ? value : "");

export function renderContentView({ state, actions, embedded }: ViewHandOff) {
  const instance = selectedInstance(state);
  if (!instance) return null;
  return (
    <ContentScreen
      instance={instance}
      instanceId={instance.id}
      packName={instance.name}
      mc={text(instance.minecraft_version)}
      loader={text(instance.loader) || "vanilla"}
      locked={locked(state)}
      shared={instance.share != null}
      sharedInstall={instance.shared_origin || Boolean(instance.shared_by)}
      embedded={embedded}
      onContentChanged={actions.contentChanged}
      onToggleLock={() => actions.toggleLock(instance.id)}
    />
  );
}
