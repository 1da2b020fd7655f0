// The records of the server list and of a ping, as the back end answers them.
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

/** The game's resource-pack byte; anything outside a byte is none, so that a save never writes it. */
const byte = (value: number | null | undefined): number | null =>
  typeof value === "number" && Number.isInteger(value) && value >= -128 && value <= 127 ? value : null;

/** The list with its optional keys at null when absent. */
export function readServers(answer: readonly ServerEntry[]): ServerEntry[] {
  return answer.map((row) => ({ ...row, icon: row.icon ?? null, accept_textures: byte(row.accept_textures) }));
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
