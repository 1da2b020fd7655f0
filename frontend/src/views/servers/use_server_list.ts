// The instance's server list and the live status of each server. The cached list shows at once;
// every load pings all servers under a new generation, and answers of an older generation, of
// another instance or after the screen closed are dropped.
import { useCallback, useEffect, useRef, useState } from "react";
import { isDesktopShell } from "../../api/shell";
import { listServers, pingServer, saveServers, toggleStar } from "../../api/worlds";
import { toast } from "../../components/toasts";
import { failureText } from "../../api/failure_text";
import { cachedServers, startingStatuses, storeServers, storeStatus } from "./server_caches";
import { savedServers, withStarFlipped } from "./server_rules";
import { readServers, serverKey, type ServerEntry, type ServerState } from "./server_types";

export interface ServerList {
  /** Null until the first answer for this instance (unless one was cached). */
  list: readonly ServerEntry[] | null;
  statuses: Readonly<Record<string, ServerState>>;
  /** Loads the list again and pings every server. */
  reload(): void;
  /** Shows the new list at once and saves it; `ping` after an add or edit. */
  save(next: ServerEntry[], ping?: boolean): void;
  star(server: ServerEntry): void;
}

const ignore = () => undefined;
const noServers: readonly ServerEntry[] = [];

export function useServerList(instanceId: string): ServerList {
  const [list, setList] = useState<readonly ServerEntry[] | null>(() => cachedServers(instanceId));
  const [statuses, setStatuses] = useState<Record<string, ServerState>>(() =>
    startingStatuses(cachedServers(instanceId) ?? noServers, {}, undefined),
  );
  const loadGeneration = useRef(0);
  const pingGeneration = useRef(0);

  // Another instance shows its own cached list (or nothing) within the same render.
  const [shownInstance, setShownInstance] = useState(instanceId);
  if (shownInstance !== instanceId) {
    const cached = cachedServers(instanceId);
    setShownInstance(instanceId);
    setList(cached);
    setStatuses(startingStatuses(cached ?? noServers, {}, undefined));
  }

  const pingAll = useCallback((servers: readonly ServerEntry[]) => {
    const generation = ++pingGeneration.current;
    setStatuses((current) => startingStatuses(servers, current, "loading"));
    for (const server of servers) {
      const key = serverKey(server);
      pingServer(server.ip).then((status) => {
        if (pingGeneration.current !== generation) return;
        storeStatus(server.ip, status);
        setStatuses((current) => ({ ...current, [key]: status }));
      }, ignore);
    }
  }, []);

  const reload = useCallback(() => {
    const ticket = ++loadGeneration.current;
    if (!isDesktopShell()) {
      setList([]);
      return;
    }
    listServers(instanceId).then(
      (answer) => {
        if (loadGeneration.current !== ticket) return;
        const servers = readServers(answer);
        storeServers(instanceId, servers);
        setList(servers);
        pingAll(servers);
      },
      () => {
        if (loadGeneration.current === ticket) setList([]);
      },
    );
  }, [instanceId, pingAll]);

  useEffect(() => {
    reload();
    return () => {
      loadGeneration.current += 1;
      pingGeneration.current += 1;
    };
  }, [reload]);

  const save = useCallback(
    (next: ServerEntry[], ping = false) => {
      storeServers(instanceId, next);
      setList(next);
      if (!isDesktopShell()) return;
      if (ping) pingAll(next);
      saveServers(instanceId, savedServers(next)).catch((failure) => toast(failureText(failure), "error"));
    },
    [instanceId, pingAll],
  );

  const star = useCallback(
    (server: ServerEntry) => {
      if (!list) return;
      const key = serverKey(server);
      const next = withStarFlipped(list, key);
      storeServers(instanceId, next);
      setList(next);
      if (!isDesktopShell()) return;
      toggleStar(instanceId, "servers", key).catch(reload);
    },
    [instanceId, list, reload],
  );

  return { list, statuses, reload, save, star };
}
