// What the share dialog's calls and effects share: the state of this render, its dispatch, and the
// refs read after an await, where the state of the render that started the call is stale.
import { useRef, type RefObject } from "react";
import type { PackShare } from "../../api/commands.generated";
import type { Instance } from "../../api/types";
import type { TFunction } from "../../i18n";
import type { ShareAction, ShareState, ShareTab } from "./share_dialog_state";
import type { ShareSelection } from "./share_selection";

export type ShareInstance = Pick<Instance, "id" | "name" | "share">;

export interface ShareRefs {
  changed: RefObject<() => void>;
  share: RefObject<PackShare | null>;
  /** The content editor's latest selection. */
  selection: RefObject<ShareSelection | null>;
  /** The configuration written by this dialog, until the share names one. */
  writtenConfigId: RefObject<string>;
  tab: RefObject<ShareTab>;
  publishing: RefObject<boolean>;
  cancelRequested: RefObject<boolean>;
  pendingTimer: RefObject<ReturnType<typeof setTimeout> | null>;
}

export interface ShareContext {
  instance: ShareInstance;
  t: TFunction;
  state: ShareState;
  dispatch: (action: ShareAction) => void;
  refs: ShareRefs;
}

export function useShareRefs(onChanged: () => void, share: PackShare | null, tab: ShareTab): ShareRefs {
  const changed = useRef(onChanged);
  changed.current = onChanged;
  const shareRef = useRef(share);
  const tabRef = useRef(tab);
  tabRef.current = tab;
  return {
    changed,
    share: shareRef,
    selection: useRef<ShareSelection | null>(null),
    writtenConfigId: useRef(""),
    tab: tabRef,
    publishing: useRef(false),
    cancelRequested: useRef(false),
    pendingTimer: useRef<ReturnType<typeof setTimeout> | null>(null),
  };
}

/** Holds a share in the state and at once in its ref, for the calls still running. */
export function holdShare({ refs, dispatch }: ShareContext, share: PackShare | null) {
  refs.share.current = share;
  dispatch({ type: "shareHeld", share });
}

export function stopPendingTimer(refs: ShareRefs) {
  if (refs.pendingTimer.current !== null) clearTimeout(refs.pendingTimer.current);
  refs.pendingTimer.current = null;
}
