// The share dialog's other calls: connecting a host's token or dropping it, syncing from the
// shared pack, relinking and disconnecting the share, writing its file and saving its settings.
import * as api from "../../api";
import { failureText } from "../../api/failure_text";
import { dismissToast, progressToast, toast } from "../../components/toasts";
import { holdShare, type ShareContext } from "./share_context";
import { startableText, syncEnding } from "./share_dialog_rules";
import type { ShareReads } from "./share_reads";

const syncToastKey = (instanceId: string) => `sync:${instanceId}`;

export function tokenCalls({ t, state, dispatch }: ShareContext) {
  const connect = async () => {
    const typed = startableText(state.tokenInput, state.connecting);
    if (typed === null) return;
    dispatch({ type: "connecting", on: true });
    try {
      const login = await api.forgeConnect(state.host, typed, state.remember);
      dispatch({ type: "connected" });
      toast(t("share.connectedToast", { login: String(login ?? "") }), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      dispatch({ type: "connecting", on: false });
    }
  };

  const changeToken = async () => {
    try {
      await api.forgeDisconnect(state.host);
      dispatch({ type: "tokenRead", present: false });
    } catch (failure) {
      toast(failureText(failure), "error");
    }
  };

  return { connect, changeToken };
}

export function linkCalls(context: ShareContext) {
  const { instance, t, state, dispatch, refs } = context;
  const instanceId = instance.id;

  const sync = async () => {
    dispatch({ type: "syncStarted" });
    const key = syncToastKey(instanceId);
    progressToast(key, t("share.syncingToast"), null);
    let over = false;
    let unlisten: (() => void) | null = null;
    const stop = () => {
      over = true;
      unlisten?.();
      unlisten = null;
    };
    const registered = await api.onModpackDone((payload) => {
      if (over || payload.instance_id !== instanceId) return;
      stop();
      dismissToast(key);
      dispatch({ type: "syncEnded" });
      refs.changed.current();
      const ending = syncEnding(payload);
      if (ending === "synced") toast(t("share.syncedToast"), "success");
      else if (ending !== null) toast(ending.error, "error");
    });
    if (over) registered();
    else unlisten = registered;
    try {
      await api.syncFromShared(instanceId);
    } catch (failure) {
      if (over) return;
      stop();
      dismissToast(key);
      dispatch({ type: "syncEnded" });
      toast(failureText(failure), "error");
    }
  };

  const relink = async () => {
    const address = startableText(state.relinkAddress, state.relinking);
    if (address === null) return;
    dispatch({ type: "relinking", on: true });
    try {
      const linked = await api.relinkShare(instanceId, address);
      holdShare(context, linked);
      dispatch({ type: "relinked" });
      refs.changed.current();
      toast(t("share.relinkedToast"), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      dispatch({ type: "relinking", on: false });
    }
  };

  const disconnect = async () => {
    dispatch({ type: "input", input: { overlay: null } });
    try {
      await api.disconnectShare(instanceId);
      refs.share.current = null;
      dispatch({ type: "disconnected" });
      refs.changed.current();
      toast(t("share.disconnectedToast"), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    }
  };

  return { sync, relink, disconnect };
}

export function fileCalls({ instance, t, state, dispatch, refs }: ShareContext, reads: ShareReads) {
  const instanceId = instance.id;

  const saveFile = async () => {
    try {
      const path = await api.writeShareFile(instanceId);
      toast(t("share.fileSaved", { path: String(path) }), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    }
  };

  const saveParams = async () => {
    dispatch({ type: "savingParams", on: true });
    const sent = state.params;
    try {
      await api.setShareParams(instanceId, sent);
      dispatch({ type: "paramsSaved", params: sent });
      refs.changed.current();
      void reads.askLink();
      void reads.askPending();
      toast(t("share.paramsSaved"), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      dispatch({ type: "savingParams", on: false });
    }
  };

  return { saveFile, saveParams };
}
