// What the share dialog reads again on its way: the link and the unpublished-changes flag, the
// repository's facts and the difference, and the configuration written before each of these.
import * as api from "../../api";
import { readShareDiffCache, writeShareDiffCache } from "../../api/local_caches";
import { failureText } from "../../api/failure_text";
import { toast } from "../../components/toasts";
import { stopPendingTimer, type ShareContext } from "./share_context";
import { diffOf, isLive, pendingCheckDelay, storedDiffOf, tabLoads } from "./share_dialog_rules";
import type { DiffEntry, ShareTab } from "./share_dialog_state";
import { shareConfigPayload } from "./share_selection";

/** The difference kept from the dialog's last time on this instance. */
export function cachedDiff(instanceId: string): DiffEntry[] | null {
  const stored = readShareDiffCache(instanceId);
  return stored === null ? null : storedDiffOf(stored);
}

export function shareReads(context: ShareContext) {
  const { instance, state, dispatch, refs } = context;
  const instanceId = instance.id;

  const askLink = () =>
    api.shareLink(instanceId).then(
      (link) => dispatch({ type: "linkRead", link }),
      () => undefined,
    );
  const askPending = () =>
    api.sharePendingChanges(instanceId).then(
      (pending) => dispatch({ type: "pendingRead", pending }),
      () => dispatch({ type: "pendingRead", pending: false }),
    );

  /** Writes the share's configuration from the editor's selection; the id to publish or compare. */
  const saveConfig = async (): Promise<string> => {
    const held = refs.share.current?.config_id ?? "";
    const chosen = refs.selection.current;
    if (chosen === null) return held;
    const id = held || refs.writtenConfigId.current;
    const stored = await api.saveExportConfig(instanceId, shareConfigPayload(instance.name, id, chosen));
    refs.writtenConfigId.current = stored.id;
    return stored.id;
  };

  const loadFacts = () => {
    dispatch({ type: "factsLoading" });
    api.shareRepoInfo(instanceId).then(
      (facts) => dispatch({ type: "factsRead", facts }),
      () => dispatch({ type: "factsRead", facts: null }),
    );
  };

  const loadDiff = async () => {
    dispatch({ type: "diffLoading" });
    try {
      await saveConfig();
    } catch {
      // The difference is then taken against the configuration saved before.
    }
    try {
      const list = diffOf(await api.shareDiff(instanceId));
      dispatch({ type: "diffRead", diff: list });
      writeShareDiffCache(instanceId, list);
    } catch (failure) {
      dispatch({ type: "diffFailed" });
      toast(failureText(failure), "error");
    }
  };

  const chooseTab = (next: ShareTab) => {
    const loads = tabLoads(next, state);
    dispatch({ type: "tabChosen", tab: next });
    if (loads.facts) loadFacts();
    if (loads.diff) void loadDiff();
  };

  const onEditorDirty = () => {
    if (!isLive(refs.share.current)) return;
    dispatch({ type: "pendingRead", pending: true });
    stopPendingTimer(refs);
    refs.pendingTimer.current = setTimeout(() => {
      refs.pendingTimer.current = null;
      void saveConfig()
        .catch(() => undefined)
        .then(askPending);
    }, pendingCheckDelay);
  };

  return { askLink, askPending, saveConfig, loadFacts, loadDiff, chooseTab, onEditorDirty };
}

export type ShareReads = ReturnType<typeof shareReads>;
