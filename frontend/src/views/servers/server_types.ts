// The records of the server list and of a ping, read defensively from the back end's answers.
import type { ServerEntry, ServerStatus } from "../../api/commands.generated";
import type { ServerAddress } from "../../api/worlds";

/** A row of the game's server list, or one of the featured servers the launcher adds to it (as
 *  read, `icon` and `accept_textures` are null when absent; the list answers without icons:
 *  `has_icon` says servers.dat holds one, fetched by the row that shows it and kept by a save;
 *  the resource-pack setting is the game's byte, written back unchanged; a featured server is
 *  never saved, edited, moved, starred or removed). A ping's answer: `motd` is lines separated by line feeds, with formatting codes;
 *  `favicon` a data address, or null. */
export type { ServerEntry, ServerStatus };

/** A known status, a ping under way, or nothing known (undefined). */
export type ServerState = ServerStatus | "loading" | undefined;

/** Rows, statuses and stars are identified by name and address together. */
export function serverKey(server: ServerAddress): string {
  return `${server.name}\u0001${server.ip}`;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");
const textOrNull = (value: unknown): string | null => (typeof value === "string" ? value : null);
const count = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const byte = (value: unknown): number | null =>
  typeof value === "number" && Number.isInteger(value) && value >= -128 && value <= 127 ? value : null;

export function readServers(answer: unknown): ServerEntry[] {
  if (!Array.isArray(answer)) return [];
  return answer
    .filter((row): row is Record<string, unknown> => row !== null && typeof row === "object")
    .map((row) => ({
      name: text(row.name),
      ip: text(row.ip),
      icon: textOrNull(row.icon),
      has_icon: row.has_icon === true,
      accept_textures: byte(row.accept_textures),
      featured: row.featured === true,
      starred: row.starred === true,
    }));
}

export function readStatus(answer: ServerStatus | null): ServerStatus {
  return {
    online: answer?.online === true,
    motd: text(answer?.motd),
    version: textOrNull(answer?.version),
    players_online: count(answer?.players_online),
    players_max: count(answer?.players_max),
    favicon: textOrNull(answer?.favicon),
    ping_ms: count(answer?.ping_ms),
    error: textOrNull(answer?.error),
  };
}

/** What a failed address test counts as. */
export const unreachableStatus: ServerStatus = {
  online: false,
  motd: "",
  version: null,
  players_online: 0,
  players_max: 0,
  favicon: null,
  ping_ms: 0,
  error: "Unreachable",
};
