// What the share dialog asks by itself: the token for the chosen host, the saved configuration
// that starts the content editor, each held share's link, flag and settings, and the publish
// progress while a publish runs.
import { useEffect } from "react";
import * as api from "../../api";
import { configsOf } from "../pack_export/use_export_data";
import { stopPendingTimer, type ShareContext } from "./share_context";
import { paramsOf } from "./share_params";
import { progressOf } from "./share_rules";
import { initialSelectionOf } from "./share_selection";

export function useShareLoads({ instance, state, dispatch, refs }: ShareContext) {
  const instanceId = instance.id;
  const { host, share } = state;

  // A token for the chosen host; asked again whenever the host changes.
  useEffect(() => {
    let live = true;
    dispatch({ type: "tokenAsked" });
    api.forgeTokenPresent(host).then(
      (present) => live && dispatch({ type: "tokenRead", present: present === true }),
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
      .then((answer) => live && dispatch({ type: "initialRead", initial: initialSelectionOf(configsOf(answer), refs.share.current) }))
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
      (answer) => live && dispatch({ type: "linkRead", link: typeof answer === "string" ? answer : "" }),
      () => undefined,
    );
    api.sharePendingChanges(instanceId).then(
      (answer) => live && dispatch({ type: "pendingRead", pending: answer === true }),
      () => live && dispatch({ type: "pendingRead", pending: false }),
    );
    api.shareParams(instanceId).then(
      (answer) => live && dispatch({ type: "paramsLoaded", params: paramsOf(answer) }),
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
        if (refs.publishing.current) dispatch({ type: "progress", progress: progressOf(payload) });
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
