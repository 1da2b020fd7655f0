// Publishing the share: the configuration written first, the embedded files confirmed, progress
// shown while it runs, a cancel asked for, and an expired key asked for again.
import * as api from "../../api";
import { writeShareDiffCache } from "../../api/local_caches";
import { failureText } from "../../api/failure_text";
import { toast } from "../../components/toasts";
import { holdShare, stopPendingTimer, type ShareContext } from "./share_context";
import { gitHost, isLive, publishFailure, reloadAfterPublish } from "./share_dialog_rules";
import type { ShareReads } from "./share_reads";

export function publishCalls(context: ShareContext, reads: ShareReads) {
  const { instance, t, state, dispatch, refs } = context;
  const instanceId = instance.id;

  const publish = async (confirmed: boolean) => {
    dispatch({ type: "publishStarted" });
    refs.publishing.current = true;
    refs.cancelRequested.current = false;
    const provider = gitHost(refs.share.current?.provider ?? state.host);
    try {
      const configId = await reads.saveConfig();
      const answer = await api.publishPack(instanceId, configId, confirmed, provider.id);
      if (answer.needs_confirm) {
        dispatch({ type: "publishNeedsConfirm", embedded: answer.embedded });
        return;
      }
      if (answer.share !== null) holdShare(context, answer.share);
      refs.changed.current();
      if (refs.cancelRequested.current) {
        toast(t("share.publishCancelled"), "error");
        return;
      }
      dispatch({ type: "published" });
      stopPendingTimer(refs);
      writeShareDiffCache(instanceId, []);
      const reload = reloadAfterPublish(isLive(answer.share ?? refs.share.current), refs.tab.current);
      if (reload === "facts") reads.loadFacts();
      if (reload === "diff") void reads.loadDiff();
      toast(t("share.publishedToast"), "success");
    } catch (failure) {
      const text = failureText(failure);
      const told = publishFailure(text, refs.cancelRequested.current);
      if (told === "expired") {
        dispatch({ type: "keyExpired" });
        toast(t("share.keyExpired", { provider: provider.label }), "error");
      } else {
        toast(told === "cancelled" ? t("share.publishCancelled") : text, "error");
      }
    } finally {
      refs.publishing.current = false;
      dispatch({ type: "publishEnded" });
    }
  };

  const cancelPublish = () => {
    refs.cancelRequested.current = true;
    api.cancelOp(instanceId).catch(() => undefined);
  };

  return { publish, cancelPublish };
}
