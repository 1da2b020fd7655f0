// What the screen remembers for the rest of the run: the last list per instance and the last
// status per address, so that a known list and its statuses show at once while they reload.
import { serverKey, type ServerEntry, type ServerState, type ServerStatus } from "./server_types";

const lists = new Map<string, readonly ServerEntry[]>();
const statuses = new Map<string, ServerStatus>();

export function cachedServers(instanceId: string): readonly ServerEntry[] | null {
  return lists.get(instanceId) ?? null;
}

export function storeServers(instanceId: string, list: readonly ServerEntry[]): void {
  lists.set(instanceId, list);
}

export function cachedStatus(address: string): ServerStatus | undefined {
  return statuses.get(address);
}

export function storeStatus(address: string, status: ServerStatus): void {
  statuses.set(address, status);
}

/** The statuses a list starts with: the cached one of each address, else what it already had. */
export function startingStatuses(
  list: readonly ServerEntry[],
  current: Readonly<Record<string, ServerState>>,
  fallback: ServerState,
): Record<string, ServerState> {
  const next: Record<string, ServerState> = {};
  for (const server of list) {
    const key = serverKey(server);
    next[key] = cachedStatus(server.ip) ?? current[key] ?? fallback;
  }
  return next;
}
