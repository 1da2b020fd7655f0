// The share dialog's state and actions: the token check, the share with its link, settings, facts
// and difference, publishing with progress and cancel, syncing, relinking and disconnecting.
import { useEffect, useRef, useState } from "react";
import * as api from "../../api";
import { readShareDiffCache, writeShareDiffCache } from "../../api/local_caches";
import type { Instance } from "../../api/types";
import { dismissToast, progressToast, toast } from "../../components/toasts";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { configsOf } from "../pack_export/use_export_data";
import { isExpiredKeyText } from "./expired_key";
import type { GitHostId } from "./host_switch";
import { emptyParams, paramsOf, type SharePackParams } from "./share_params";
import {
  diffOf,
  factsOf,
  gitHost,
  isLive,
  progressOf,
  publishAnswerOf,
  shareOf,
  type DiffEntry,
  type PackShare,
  type PublishProgress,
  type RepoFacts,
} from "./share_rules";
import { initialSelectionOf, shareConfigPayload, type ShareSelection } from "./share_selection";

export type TokenState = "unknown" | "yes" | "no";
export type ShareTab = "content" | "details" | "diff";
export type ShareOverlay = "sync" | "disconnect" | "relink" | null;

export const shareTabs: readonly ShareTab[] = ["content", "details", "diff"];
/** Quiet time after a content edit before the unpublished-changes flag is asked again. */
export const pendingCheckDelay = 500;

export type ShareInstance = Pick<Instance, "id" | "name"> & { share?: unknown };

const syncToastKey = (instanceId: string) => `sync:${instanceId}`;

export function useShareDialog(instance: ShareInstance, onChanged: () => void) {
  const t = useT();
  const instanceId = instance.id;
  const changed = useRef(onChanged);
  changed.current = onChanged;

  const [share, setShareState] = useState<PackShare | null>(() => shareOf(instance.share));
  const shareRef = useRef(share);
  const setShare = (next: PackShare | null) => {
    shareRef.current = next;
    setShareState(next);
  };
  const [host, setHost] = useState<GitHostId>(() => gitHost(share?.provider).id);
  const [token, setToken] = useState<TokenState>("unknown");
  const [tokenInput, setTokenInput] = useState("");
  const [remember, setRemember] = useState(true);
  const [connecting, setConnecting] = useState(false);
  const [link, setLink] = useState("");
  const [pending, setPending] = useState(false);
  const [initial, setInitial] = useState<ShareSelection | null>(null);
  const [configsLooked, setConfigsLooked] = useState(false);
  const selection = useRef<ShareSelection | null>(null);
  // The configuration written by this dialog, until the share names one.
  const writtenConfigId = useRef("");
  const [tab, setTab] = useState<ShareTab>("content");
  const tabRef = useRef(tab);
  tabRef.current = tab;
  const [forwards, setForwards] = useState(true);
  const [params, setParams] = useState<SharePackParams>(emptyParams);
  const [savedParams, setSavedParams] = useState<SharePackParams>(emptyParams);
  const [facts, setFacts] = useState<RepoFacts | null>(null);
  const [factsFailed, setFactsFailed] = useState(false);
  const [loadingFacts, setLoadingFacts] = useState(false);
  const [diff, setDiff] = useState<DiffEntry[] | null>(() => {
    const stored = readShareDiffCache(instanceId);
    return stored === null ? null : diffOf(stored);
  });
  const [diffFailed, setDiffFailed] = useState(false);
  const [loadingDiff, setLoadingDiff] = useState(false);
  const [publishing, setPublishing] = useState(false);
  const publishingRef = useRef(false);
  const [syncing, setSyncing] = useState(false);
  const [savingParams, setSavingParams] = useState(false);
  const [relinking, setRelinking] = useState(false);
  const [progress, setProgress] = useState<PublishProgress | null>(null);
  const [embedded, setEmbedded] = useState<string[] | null>(null);
  const [overlay, setOverlay] = useState<ShareOverlay>(null);
  const [relinkAddress, setRelinkAddress] = useState("");
  const [advancedOpen, setAdvancedOpen] = useState(false);
  const cancelRequested = useRef(false);
  const pendingTimer = useRef<ReturnType<typeof setTimeout> | null>(null);

  const stopPendingTimer = () => {
    if (pendingTimer.current !== null) clearTimeout(pendingTimer.current);
    pendingTimer.current = null;
  };

  // A token for the chosen host; asked again whenever the host changes.
  useEffect(() => {
    let live = true;
    setToken("unknown");
    api.forgeTokenPresent(host).then(
      (present) => live && setToken(present === true ? "yes" : "no"),
      () => live && setToken("no"),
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
      .then((answer) => live && setInitial(initialSelectionOf(configsOf(answer), shareRef.current)))
      .catch(() => undefined)
      .finally(() => live && setConfigsLooked(true));
    return () => {
      live = false;
    };
  }, [instanceId]);

  // Each share held (the first, and every one that replaces it) brings its link, flag and settings.
  useEffect(() => {
    if (share === null) return;
    let live = true;
    api.shareLink(instanceId).then(
      (answer) => live && setLink(typeof answer === "string" ? answer : ""),
      () => undefined,
    );
    api.sharePendingChanges(instanceId).then(
      (answer) => live && setPending(answer === true),
      () => live && setPending(false),
    );
    api.shareParams(instanceId).then(
      (answer) => {
        if (!live) return;
        const loaded = paramsOf(answer);
        setParams(loaded);
        setSavedParams(loaded);
      },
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
        if (publishingRef.current) setProgress(progressOf(payload));
      })
      .then((unlisten) => {
        if (gone) unlisten();
        else stop = unlisten;
      });
    return () => {
      gone = true;
      stop?.();
      stopPendingTimer();
    };
  }, []);

  const askLink = () =>
    api.shareLink(instanceId).then(
      (answer) => setLink(typeof answer === "string" ? answer : ""),
      () => undefined,
    );
  const askPending = () =>
    api.sharePendingChanges(instanceId).then(
      (answer) => setPending(answer === true),
      () => setPending(false),
    );

  /** Writes the share's configuration from the editor's selection; the id to publish or compare. */
  const saveConfig = async (): Promise<string> => {
    const held = shareRef.current?.config_id ?? "";
    const chosen = selection.current;
    if (chosen === null) return held;
    const id = held || writtenConfigId.current;
    const stored = await api.saveExportConfig(instanceId, shareConfigPayload(instance.name, id, chosen));
    const storedId = typeof stored?.id === "string" ? stored.id : id;
    writtenConfigId.current = storedId;
    return storedId;
  };

  const loadFacts = () => {
    setLoadingFacts(true);
    api.shareRepoInfo(instanceId).then(
      (answer) => {
        const read = factsOf(answer);
        setFacts(read);
        setFactsFailed(read === null);
        setLoadingFacts(false);
      },
      () => {
        setFacts(null);
        setFactsFailed(true);
        setLoadingFacts(false);
      },
    );
  };

  const loadDiff = async () => {
    setLoadingDiff(true);
    try {
      await saveConfig();
    } catch {
      // The difference is then taken against the configuration saved before.
    }
    try {
      const list = diffOf(await api.shareDiff(instanceId));
      setDiff(list);
      setDiffFailed(false);
      writeShareDiffCache(instanceId, list);
    } catch (failure) {
      setDiffFailed(true);
      toast(failureText(failure), "error");
    } finally {
      setLoadingDiff(false);
    }
  };

  const chooseTab = (next: ShareTab) => {
    setForwards(shareTabs.indexOf(next) >= shareTabs.indexOf(tab));
    setTab(next);
    if (next === "details" && facts === null && !loadingFacts) loadFacts();
    if (next === "diff" && !loadingDiff) void loadDiff();
  };

  const onEditorDirty = () => {
    if (!isLive(shareRef.current)) return;
    setPending(true);
    stopPendingTimer();
    pendingTimer.current = setTimeout(() => {
      pendingTimer.current = null;
      void saveConfig()
        .catch(() => undefined)
        .then(askPending);
    }, pendingCheckDelay);
  };

  const publishHost = () => gitHost(shareRef.current?.provider ?? host);

  const publish = async (confirmed: boolean) => {
    setEmbedded(null);
    setProgress(null);
    publishingRef.current = true;
    setPublishing(true);
    cancelRequested.current = false;
    const provider = publishHost();
    try {
      const configId = await saveConfig();
      const answer = publishAnswerOf(await api.publishPack(instanceId, configId, confirmed, provider.id));
      if (answer.needs_confirm) {
        setEmbedded(answer.embedded);
        return;
      }
      if (answer.share !== null) setShare(answer.share);
      changed.current();
      if (cancelRequested.current) {
        toast(t("share.publishCancelled"), "error");
        return;
      }
      setPending(false);
      stopPendingTimer();
      setFacts(null);
      setFactsFailed(false);
      setDiff([]);
      writeShareDiffCache(instanceId, []);
      const live = isLive(answer.share ?? shareRef.current);
      if (live && tabRef.current === "details") loadFacts();
      if (live && tabRef.current === "diff") void loadDiff();
      toast(t("share.publishedToast"), "success");
    } catch (failure) {
      const text = failureText(failure);
      if (isExpiredKeyText(text)) {
        setTokenInput("");
        setToken("no");
        toast(t("share.keyExpired", { provider: provider.label }), "error");
      } else if (cancelRequested.current && text.toLowerCase().includes("cancel")) {
        toast(t("share.publishCancelled"), "error");
      } else {
        toast(text, "error");
      }
    } finally {
      publishingRef.current = false;
      setPublishing(false);
      setProgress(null);
    }
  };

  const cancelPublish = () => {
    cancelRequested.current = true;
    api.cancelOp(instanceId).catch(() => undefined);
  };

  const connect = async () => {
    const typed = tokenInput.trim();
    if (connecting || typed === "") return;
    setConnecting(true);
    try {
      const login = await api.forgeConnect(host, typed, remember);
      setToken("yes");
      setTokenInput("");
      toast(t("share.connectedToast", { login: String(login ?? "") }), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      setConnecting(false);
    }
  };

  const changeToken = async () => {
    try {
      await api.forgeDisconnect(host);
      setToken("no");
    } catch (failure) {
      toast(failureText(failure), "error");
    }
  };

  const sync = async () => {
    setOverlay(null);
    setSyncing(true);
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
      if (over || payload?.instance_id !== instanceId) return;
      stop();
      dismissToast(key);
      setSyncing(false);
      changed.current();
      if (typeof payload.error === "string" && payload.error !== "") toast(payload.error, "error");
      else if (payload.cancelled !== true) toast(t("share.syncedToast"), "success");
    });
    if (over) registered();
    else unlisten = registered;
    try {
      await api.syncFromShared(instanceId);
    } catch (failure) {
      if (over) return;
      stop();
      dismissToast(key);
      setSyncing(false);
      toast(failureText(failure), "error");
    }
  };

  const relink = async () => {
    const address = relinkAddress.trim();
    if (relinking || address === "") return;
    setRelinking(true);
    try {
      const linked = shareOf(await api.relinkShare(instanceId, address));
      setShare(linked);
      setOverlay(null);
      setRelinkAddress("");
      changed.current();
      toast(t("share.relinkedToast"), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      setRelinking(false);
    }
  };

  const disconnect = async () => {
    setOverlay(null);
    try {
      await api.disconnectShare(instanceId);
      setShare(null);
      setLink("");
      changed.current();
      toast(t("share.disconnectedToast"), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    }
  };

  const saveFile = async () => {
    try {
      const path = await api.writeShareFile(instanceId);
      toast(t("share.fileSaved", { path: String(path) }), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    }
  };

  const saveParams = async () => {
    setSavingParams(true);
    const sent = params;
    try {
      await api.setShareParams(instanceId, sent);
      setSavedParams(sent);
      changed.current();
      void askLink();
      void askPending();
      setDiff(null);
      toast(t("share.paramsSaved"), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      setSavingParams(false);
    }
  };

  return {
    share,
    host,
    token,
    tokenInput,
    remember,
    connecting,
    link,
    pending,
    initial,
    configsLooked,
    tab: isLive(share) ? tab : ("content" as ShareTab),
    forwards,
    params,
    savedParams,
    facts,
    factsFailed,
    loadingFacts,
    diff,
    diffFailed,
    loadingDiff,
    publishing,
    syncing,
    savingParams,
    relinking,
    progress,
    embedded,
    overlay,
    relinkAddress,
    advancedOpen,
    setHost,
    setTokenInput,
    setRemember,
    setParams,
    setOverlay,
    setRelinkAddress,
    setAdvancedOpen,
    dismissEmbedded: () => setEmbedded(null),
    onEditorChange: (next: ShareSelection) => {
      selection.current = next;
    },
    onEditorDirty,
    chooseTab,
    loadFacts,
    loadDiff: () => void loadDiff(),
    publish: (confirmed = false) => void publish(confirmed),
    cancelPublish,
    connect: () => void connect(),
    changeToken: () => void changeToken(),
    sync: () => void sync(),
    relink: () => void relink(),
    disconnect: () => void disconnect(),
    saveFile: () => void saveFile(),
    saveParams: () => void saveParams(),
  };
}

export type ShareDialogModel = ReturnType<typeof useShareDialog>;
