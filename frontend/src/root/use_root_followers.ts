// What the root follows for its whole life in the shell: the back end's events, the feeds, the
// background toasts and the requests from outside.
import { useEffect, useState } from "react";
import type { TFunction } from "../i18n";
import type { RootActions } from "../store/actions";
import type { CommandContext } from "../store/command_context";
import { followFeedPolls, type FeedPolls } from "../store/polls";
import type { RootStore } from "../store/state";
import { subscribeRootEvents } from "./events";
import { followOutsideRequests } from "./outside";
import { followProgressToasts } from "./progress_toasts";

export interface RootParts {
  store: RootStore;
  actions: RootActions;
  context: CommandContext;
  text: TFunction;
}

/** The feeds' polls while they are followed, else null. */
export function useRootFollowers(inShell: boolean, { store, actions, context, text }: RootParts): FeedPolls | null {
  const [polls, setPolls] = useState<FeedPolls | null>(null);
  useEffect(() => {
    if (!inShell) return;
    const endEvents = subscribeRootEvents({ store, actions, text });
    const feeds = followFeedPolls(store);
    setPolls(feeds);
    const endToasts = followProgressToasts(store, actions, text);
    const endOutside = followOutsideRequests(store, actions, context);
    return () => {
      endEvents();
      feeds.dispose();
      setPolls(null);
      endToasts();
      endOutside();
    };
  }, [inShell, store, actions, context, text]);
  return polls;
}
