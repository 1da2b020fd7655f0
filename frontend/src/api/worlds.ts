// Worlds, datapacks, servers and screenshots.
import { invoke } from "../ipc/channel";
import type { ServerEntry } from "./commands.generated";

/** A server as the game names it: by its name and address together. */
export type ServerAddress = Pick<ServerEntry, "name" | "ip">;

export type { DatapackEntry as DatapackRow, WorldBackupEntry as WorldBackupRow, WorldEntry as WorldRow } from "./commands.generated";

export const listScreenshots = () => invoke("list_screenshots");
export const deleteScreenshot = (instanceId: string, name: string) =>
  invoke("delete_screenshot", { instanceId, name });
export const listWorlds = (instanceId: string) => invoke("list_worlds", { instanceId });
/** The path of the world's icon.png, or null when it has none. */
export const worldIcon = (instanceId: string, folder: string) => invoke("world_icon", { instanceId, folder });
export const deleteWorld = (instanceId: string, folder: string) => invoke("delete_world", { instanceId, folder });
/** `world`: the world's folder name. */
export const backupWorld = (instanceId: string, world: string) => invoke("backup_world", { instanceId, world });
export const listWorldBackups = (instanceId: string) => invoke("list_world_backups", { instanceId });
/** Answers the path of the archive written into the Downloads folder. */
export const exportWorld = (instanceId: string, world: string) => invoke("export_world", { instanceId, world });
export const listDatapacks = (instanceId: string, world: string) => invoke("list_datapacks", { instanceId, world });
export const setDatapackEnabled = (instanceId: string, world: string, filename: string, enabled: boolean) =>
  invoke("set_datapack_enabled", { instanceId, world, filename, enabled });
export const removeDatapack = (instanceId: string, world: string, filename: string) =>
  invoke("remove_datapack", { instanceId, world, filename });
export const installDatapack = (
  instanceId: string,
  world: string,
  source: string,
  projectId: string,
  versionId: string,
  operationId: string | null = null,
) => invoke("install_datapack", { instanceId, world, source, projectId, versionId, operationId: operationId ?? null });
export const listServers = (instanceId: string) => invoke("list_servers", { instanceId });
/** Stores the whole server list. */
export const saveServers = (instanceId: string, servers: ServerEntry[]) => invoke("save_servers", { instanceId, servers });
export const pingServer = (address: string) => invoke("ping_server", { address });
/** The icon text that servers.dat holds for the listed server, or null when it has none. */
export const serverIcon = (instanceId: string, name: string, ip: string) => invoke("server_icon", { instanceId, name, ip });
/** `kind`: "worlds" or "servers"; `key`: the world's folder or the server's key. */
export const toggleStar = (instanceId: string, kind: string, key: string) =>
  invoke("toggle_star", { instanceId, kind, key });
