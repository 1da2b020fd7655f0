// The server list's rules: filters and sections, moves, edits, removal, stars and signal bars.
// Every change answers a new list; the saved order is the only order.
import type { Instance } from "../../api/types";
import { serverKey, type ServerEntry, type ServerState } from "./server_types";

export type ReachFilter = "all" | "online";

export interface ServerFilters {
  search: string;
  reach: ReachFilter;
  starredOnly: boolean;
}

export interface ServerSections {
  starred: ServerEntry[];
  others: ServerEntry[];
}

const isOnline = (state: ServerState): boolean => state !== undefined && state !== "loading" && state.online;

export function filterServers(
  list: readonly ServerEntry[],
  statuses: Readonly<Record<string, ServerState>>,
  filters: ServerFilters,
): ServerSections {
  const needle = filters.search.trim().toLowerCase();
  const kept = list.filter(
    (server) =>
      (!filters.starredOnly || server.starred) &&
      (filters.reach !== "online" || isOnline(statuses[serverKey(server)])) &&
      (needle === "" || server.name.toLowerCase().includes(needle) || server.ip.toLowerCase().includes(needle)),
  );
  return { starred: kept.filter((server) => server.starred), others: kept.filter((server) => !server.starred) };
}

/** Rows move only while every row of their section is shown. */
export function movesAllowed(filters: ServerFilters): boolean {
  return filters.search.trim() === "" && filters.reach === "all";
}

export type Direction = "up" | "down";

/**
 * Swaps the section's row at `index` with its neighbour in the whole list, both found by key.
 * Null when the move is not possible (an edge, a featured server, a server gone from the list).
 */
export function moveServer(
  list: readonly ServerEntry[],
  sectionRows: readonly ServerEntry[],
  index: number,
  direction: Direction,
): ServerEntry[] | null {
  const moving = sectionRows[index];
  const neighbour = sectionRows[direction === "up" ? index - 1 : index + 1];
  if (!moving || !neighbour || moving.featured || neighbour.featured) return null;
  const from = list.findIndex((server) => serverKey(server) === serverKey(moving));
  const to = list.findIndex((server) => serverKey(server) === serverKey(neighbour));
  if (from < 0 || to < 0 || list[from].featured || list[to].featured) return null;
  const next = [...list];
  [next[from], next[to]] = [next[to], next[from]];
  return next;
}

export function canMove(sectionRows: readonly ServerEntry[], index: number, direction: Direction): boolean {
  return moveServer(sectionRows, sectionRows, index, direction) !== null;
}

/** The dialog's entry; null when the address is blank, and then nothing is saved. */
export function entryFromDialog(name: string, address: string, edited: ServerEntry | null): ServerEntry | null {
  const ip = address.trim();
  if (ip === "") return null;
  return {
    name: name.trim() || ip,
    ip,
    icon: edited?.icon ?? null,
    has_icon: edited?.has_icon ?? false,
    accept_textures: edited?.accept_textures ?? null,
    featured: false,
    starred: edited?.starred ?? false,
  };
}

/** Replaces the first server with the edited one's key, or appends (a new server, or one gone). */
export function putServer(list: readonly ServerEntry[], entry: ServerEntry, edited: ServerEntry | null): ServerEntry[] {
  const at = edited ? list.findIndex((server) => serverKey(server) === serverKey(edited)) : -1;
  if (at < 0) return [...list, entry];
  return list.map((server, index) => (index === at ? entry : server));
}

export function withoutServer(list: readonly ServerEntry[], key: string): ServerEntry[] {
  return list.filter((server) => serverKey(server) !== key);
}

export function withStarFlipped(list: readonly ServerEntry[], key: string): ServerEntry[] {
  return list.map((server) => (serverKey(server) === key ? { ...server, starred: !server.starred } : server));
}

/** What `save_servers` receives: the featured servers are the launcher's, not the game's. */
export function savedServers(list: readonly ServerEntry[]): ServerEntry[] {
  return list.filter((server) => !server.featured);
}

/** How many of the four bars a latency lights. */
export function signalBars(pingMs: number): 1 | 2 | 3 | 4 {
  if (pingMs < 80) return 4;
  if (pingMs < 200) return 3;
  if (pingMs < 500) return 2;
  return 1;
}

export function signalTone(bars: number): "good" | "fair" | "poor" {
  if (bars >= 3) return "good";
  return bars === 2 ? "fair" : "poor";
}

/**
 * An icon or favicon as an image address. Only data image addresses are ever loaded: bare data
 * is taken as base64 PNG, and any other data address shows no picture.
 */
export function iconSource(value: string | null | undefined): string | null {
  if (!value) return null;
  if (!value.startsWith("data:")) return `data:image/png;base64,${value}`;
  return value.startsWith("data:image/") ? value : null;
}

/**
 * The instance without its quick-play target when that target is the removed server's address;
 * null when the target names something else and the record stays as it is.
 */
export function withoutServerAutoJoin(instance: Instance, ip: string): Instance | null {
  const target = instance.auto_join;
  if (target?.kind !== "server" || target.ip !== ip) return null;
  return { ...instance, auto_join: null };
}
