// What the screen remembers for the rest of the run: the last list per instance, the last
// status per address, so that a known list and its statuses show at once while they reload, and
// the saved icons fetched for each instance's list (the list answers without them).
import { serverIcon, type ServerAddress } from "../../api/worlds";
import { createNearestQueue, type NearestQueue, type Wish, type WishOptions } from "../../components/nearest_queue";
import { serverKey, type ServerEntry, type ServerState, type ServerStatus } from "./server_types";

const lists = new Map<string, readonly ServerEntry[]>();
const statuses = new Map<string, ServerStatus>();
const icons = new Map<string, NearestQueue>();

/** Icons asked for at once: each answer reads the instance's whole servers.dat. */
const iconsAtOnce = 3;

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

function iconQueue(instanceId: string): NearestQueue {
  let queue = icons.get(instanceId);
  if (!queue) {
    queue = createNearestQueue(iconsAtOnce);
    icons.set(instanceId, queue);
  }
  return queue;
}

/** The saved icon fetched for the server, "" when it turned out to have none, or null (unknown). */
export function cachedIcon(instanceId: string, server: ServerAddress): string | null {
  return icons.get(instanceId)?.cached(serverKey(server)) ?? null;
}

/** Asks for the server's saved icon ("" for none) through the instance's queue. */
export function wantIcon(instanceId: string, server: ServerAddress, options?: WishOptions): Wish {
  const { name, ip } = server;
  return iconQueue(instanceId).want(serverKey(server), async () => (await serverIcon(instanceId, name, ip)) ?? "", options);
}
