// The play view's two feeds of the selected instance: the player count every 30 s and the news
// every 300 s, polled only while the instance shows them.
import * as api from "../api";
import { feedPolling } from "./derived";
import type { RootState, RootStore } from "./state";

export type FeedKind = "players" | "news";

export const pollIntervals: Record<FeedKind, number> = { players: 30_000, news: 300_000 };

const feeds: Record<FeedKind, { ask: (instanceId: string) => Promise<unknown>; failed: "playersError" | "newsError" }> = {
  players: { ask: api.getPlayercount, failed: "playersError" },
  news: { ask: api.getNews, failed: "newsError" },
};

/** One poll: a success replaces the result, a failure only raises the flag (the result stays). */
function pollOnce(store: RootStore, kind: FeedKind, instanceId: string, current: () => boolean): void {
  const { ask, failed } = feeds[kind];
  ask(instanceId).then(
    (result) => {
      if (current()) store.patch({ [kind]: result, [failed]: false } as Partial<RootState>);
    },
    () => {
      if (current()) store.patch({ [failed]: true } as Partial<RootState>);
    },
  );
}

interface RunningPoll {
  instanceId: string;
  timer: ReturnType<typeof setInterval>;
}

export interface FeedPolls {
  /** The play view's refresh button: one poll now, the timer goes on. */
  refresh(kind: FeedKind): void;
  dispose(): void;
}

/**
 * Starts, restarts and stops the polls as the selection and the enablement change: a new
 * instance starts a new timer with an immediate poll, a disabled poll clears its result, and an
 * answer for a poll that was stopped meanwhile is dropped.
 */
export function followFeedPolls(store: RootStore): FeedPolls {
  const running: Record<FeedKind, RunningPoll | null> = { players: null, news: null };

  const stop = (kind: FeedKind) => {
    const poll = running[kind];
    if (poll) clearInterval(poll.timer);
    running[kind] = null;
  };

  const start = (kind: FeedKind, instanceId: string) => {
    const poll: RunningPoll = { instanceId, timer: setInterval(() => run(), pollIntervals[kind]) };
    const run = () => pollOnce(store, kind, instanceId, () => running[kind] === poll);
    running[kind] = poll;
    run();
  };

  const sync = () => {
    const state = store.get();
    const enabled = feedPolling(state);
    const clear: Partial<RootState> = {};
    for (const kind of ["players", "news"] as const) {
      const wanted = enabled[kind] ? state.selectedId : null;
      if (running[kind]?.instanceId === wanted && wanted !== null) continue;
      stop(kind);
      if (wanted !== null) start(kind, wanted);
      else if (state[kind] !== null || state[feeds[kind].failed]) Object.assign(clear, { [kind]: null, [feeds[kind].failed]: false });
    }
    if (Object.keys(clear).length > 0) store.patch(clear);
  };

  sync();
  const unsubscribe = store.subscribe(sync);
  return {
    refresh(kind) {
      const poll = running[kind];
      if (poll) pollOnce(store, kind, poll.instanceId, () => running[kind] === poll);
    },
    dispose() {
      unsubscribe();
      stop("players");
      stop("news");
    },
  };
}
