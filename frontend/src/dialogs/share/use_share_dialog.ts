// The share dialog's state and actions: the token check, the share with its link, settings, facts
// and difference, publishing with progress and cancel, syncing, relinking and disconnecting.
import { useMemo, useReducer } from "react";
import { useT } from "../../i18n";
import { fileCalls, linkCalls, tokenCalls } from "./share_calls";
import { useShareRefs, type ShareContext, type ShareInstance } from "./share_context";
import { shownTab } from "./share_dialog_rules";
import { initialShareState, shareReducer, type ShareAction, type ShareInput, type ShareState } from "./share_dialog_state";
import { publishCalls } from "./share_publish";
import { cachedDiff, shareReads } from "./share_reads";
import type { ShareSelection } from "./share_selection";
import { useShareLoads } from "./use_share_loads";

export { pendingCheckDelay } from "./share_dialog_rules";
export { shareTabs, type ShareOverlay, type ShareTab, type TokenState } from "./share_dialog_state";
export type { ShareInstance } from "./share_context";

/** The setters of what the user types or toggles; as stable as the dispatch they go through. */
function inputSetters(dispatch: (action: ShareAction) => void) {
  const set =
    <K extends keyof ShareInput>(field: K) =>
    (value: ShareState[K]) =>
      dispatch({ type: "input", input: { [field]: value } as ShareInput });
  return {
    setHost: set("host"),
    setTokenInput: set("tokenInput"),
    setRemember: set("remember"),
    setParams: set("params"),
    setOverlay: set("overlay"),
    setRelinkAddress: set("relinkAddress"),
    setAdvancedOpen: set("advancedOpen"),
    dismissEmbedded: () => dispatch({ type: "embeddedDismissed" }),
  };
}

export function useShareDialog(instance: ShareInstance, onChanged: () => void) {
  const t = useT();
  const [state, dispatch] = useReducer(shareReducer, instance, (given) =>
    initialShareState(given.share, cachedDiff(given.id)),
  );
  const refs = useShareRefs(onChanged, state.share, state.tab);
  const context: ShareContext = { instance, t, state, dispatch, refs };
  useShareLoads(context);
  const setters = useMemo(() => inputSetters(dispatch), []);

  const reads = shareReads(context);
  const publishing = publishCalls(context, reads);
  const tokens = tokenCalls(context);
  const links = linkCalls(context);
  const files = fileCalls(context, reads);

  return {
    ...state,
    tab: shownTab(state.share, state.tab),
    ...setters,
    onEditorChange: (next: ShareSelection) => {
      refs.selection.current = next;
    },
    onEditorDirty: reads.onEditorDirty,
    chooseTab: reads.chooseTab,
    loadFacts: reads.loadFacts,
    loadDiff: () => void reads.loadDiff(),
    publish: (confirmed = false) => void publishing.publish(confirmed),
    cancelPublish: publishing.cancelPublish,
    connect: () => void tokens.connect(),
    changeToken: () => void tokens.changeToken(),
    sync: () => void links.sync(),
    relink: () => void links.relink(),
    disconnect: () => void links.disconnect(),
    saveFile: () => void files.saveFile(),
    saveParams: () => void files.saveParams(),
  };
}

export type ShareDialogModel = ReturnType<typeof useShareDialog>;
