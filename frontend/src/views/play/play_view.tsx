// The root's hand-over to the play view: its state and actions as the view's properties.
import { canPlay, locked, notInstalled, overrideAccount, playerCountAddress, selectedInstance } from "../../store/derived";
import { featuredEnabled } from "../../store/selection";
import type { ViewHandOff } from "../../store/view_types";
import { PlayScreen } from "./play_screen";

export function renderPlay({ state, actions, embedded, polls }: ViewHandOff) {
  const instance = selectedInstance(state);
  const id = state.selectedId;
  const settings = state.settings;
  const has = (set: ReadonlySet<string>) => id !== null && set.has(id);
  const refresh = polls
    ? (kind: "players" | "news") => () => {
        polls.refresh(kind);
        return Promise.resolve();
      }
    : null;
  const override = overrideAccount(state);
  return (
    <PlayScreen
      instance={instance}
      busy={has(state.workingIds) || has(state.maintainingIds)}
      running={has(state.runningIds)}
      progress={(id !== null && state.progress.get(id)) || null}
      canPlay={canPlay(state)}
      modStatus={state.modStatus}
      locked={locked(state)}
      notInstalled={notInstalled(state)}
      showPlaytime={settings?.show_playtime !== false}
      playtimeHours={settings?.playtime_in_hours === true}
      featuredEnabled={featuredEnabled(settings)}
      players={state.players}
      playersError={state.playersError}
      playerCountAddress={playerCountAddress(state)}
      news={state.news}
      newsError={state.newsError}
      onRefreshPlayers={refresh?.("players")}
      onRefreshNews={refresh?.("news")}
      onPlay={(quickPlay) => actions.requestPlay(null, quickPlay ?? null)}
      onUpdate={() => actions.requestPlay(null)}
      onStop={actions.stop}
      onCancel={actions.cancel}
      onRetryMissing={actions.retryMissing}
      onSaveInstance={actions.saveInstance}
      onShareChanged={() => void actions.refreshInstances()}
      onOpenShare={id !== null ? () => actions.openShareDialog(id) : undefined}
      onOpenSettings={id !== null ? () => actions.openInstanceSettings(id, false) : undefined}
      launcherSettings={settings}
      overrideAccount={override ? (override.username ?? override.id) : null}
      compact={embedded}
      exitCode={id !== null ? (state.runs.get(id)?.exitCode ?? null) : null}
      stopped={id !== null && state.runs.get(id)?.stopped === true}
    />
  );
}
