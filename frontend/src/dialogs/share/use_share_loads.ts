// What the share dialog asks by itself: the token for the chosen host, the saved configuration
// that starts the content editor, each held share's link, flag and settings, and the publish
// progress while a publish runs.
import { useEffect } from "react";
import * as api from "../../api";
import { stopPendingTimer, type ShareContext } from "./share_context";
import { initialSelectionOf } from "./share_selection";

export function useShareLoads({ instance, state, dispatch, refs }: ShareContext) {
  const instanceId = instance.id;
  const { host, share } = state;

  // A token for the chosen host; asked again whenever the host changes.
  useEffect(() => {
    let live = true;
    dispatch({ type: "tokenAsked" });
    api.forgeTokenPresent(host).then(
      (present) => live && dispatch({ type: "tokenRead", present }),
      () => live && dispatch({ type: "tokenRead", present: false }),
    );
    return () => {
      live = false;
    };
  }, [host]);

  // The share's saved configuration starts the content editor, which shows once it was looked for.
  useEffect(() => {
    let live = true;
    api
      .listExportConfigs(instanceId)
      .then((answer) => live && dispatch({ type: "initialRead", initial: initialSelectionOf(answer, refs.share.current) }))
      .catch(() => undefined)
      .finally(() => live && dispatch({ type: "configsLooked" }));
    return () => {
      live = false;
    };
  }, [instanceId]);

  // Each share held (the first, and every one that replaces it) brings its link, flag and settings.
  useEffect(() => {
    if (share === null) return;
    let live = true;
    api.shareLink(instanceId).then(
      (link) => live && dispatch({ type: "linkRead", link }),
      () => undefined,
    );
    api.sharePendingChanges(instanceId).then(
      (pending) => live && dispatch({ type: "pendingRead", pending }),
      () => live && dispatch({ type: "pendingRead", pending: false }),
    );
    api.shareParams(instanceId).then(
      (params) => live && dispatch({ type: "paramsLoaded", params }),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [share, instanceId]);

  useEffect(() => {
    let stop: (() => void) | null = null;
    let gone = false;
    void api
      .onPublishProgress((payload) => {
        if (refs.publishing.current) dispatch({ type: "progress", progress: payload });
      })
      .then((unlisten) => {
        if (gone) unlisten();
        else stop = unlisten;
      });
    return () => {
      gone = true;
      stop?.();
      stopPendingTimer(refs);
    };
  }, []);
}
