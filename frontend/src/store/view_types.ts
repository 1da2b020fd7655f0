// What the root hands every view: its own module, so that the views need not import the table
// that imports them.
import type { ReactNode } from "react";
import type { RootActions } from "./actions";
import type { FeedPolls } from "./polls";
import type { RootState } from "./state";

/** What a view is drawn from: the root's state and actions, and whether it sits under the tab bar. */
export interface ViewHandOff {
  state: RootState;
  actions: RootActions;
  /** The advanced layout: the view stands under the instance tab bar or alone without its header. */
  embedded: boolean;
  /** The play view's refresh buttons; null outside the shell. */
  polls: FeedPolls | null;
}

export type ViewRender = (hand: ViewHandOff) => ReactNode;
