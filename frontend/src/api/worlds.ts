// Worlds, datapacks, servers and screenshots.
import { invoke } from "../ipc/channel";

/** One row of `list_worlds`. */
export interface WorldRow {
  /** The folder under `saves`: the world's identity. */
  folder: string;
  name: string;
  icon?: boolean;
  /** Milliseconds since 1970; 0 or absent when never played. */
  last_played?: number | null;
  /** 0 survival, 1 creative, 2 adventure, 3 spectator; negative when unknown. */
  game_mode?: number;
  hardcore?: boolean;
  /** 0 peaceful, 1 easy, 2 normal, 3 hard; negative when unknown. */
  difficulty?: number;
  version_name?: string | null;
  size_bytes?: number;
  datapack_count?: number;
  /** Decoded as a double: only trustworthy within 53 bits. */
  seed?: number | null;
  /** The seed's exact decimal text; null when `seed` is. */
  seed_text?: string | null;
  starred?: boolean;
}

/** One row of `list_datapacks`; the platform fields only for datapacks installed from one. */
export interface DatapackRow {
  filename: string;
  name: string;
  enabled: boolean;
  is_dir?: boolean;
  size_bytes?: number;
  source?: string | null;
  project_id?: string | null;
  version_id?: string | null;
  title?: string | null;
  description?: string | null;
  icon_url?: string | null;
}

/** One row of `list_world_backups`. */
export interface WorldBackupRow {
  filename: string;
  size_bytes?: number;
  /** Milliseconds since 1970. */
  modified?: number;
}

export const listScreenshots = () => invoke("list_screenshots");
export const deleteScreenshot = (instanceId: string, name: string) =>
  invoke("delete_screenshot", { instanceId, name });
export const listWorlds = (instanceId: string) => invoke<WorldRow[]>("list_worlds", { instanceId });
/** The path of the world's icon.png, or null when it has none. */
export const worldIcon = (instanceId: string, folder: string) => invoke<string | null>("world_icon", { instanceId, folder });
export const deleteWorld = (instanceId: string, folder: string) => invoke("delete_world", { instanceId, folder });
/** `world`: the world's folder name. */
export const backupWorld = (instanceId: string, world: string) => invoke("backup_world", { instanceId, world });
export const listWorldBackups = (instanceId: string) => invoke<WorldBackupRow[]>("list_world_backups", { instanceId });
/** Answers the path of the archive written into the Downloads folder. */
export const exportWorld = (instanceId: string, world: string) => invoke<string>("export_world", { instanceId, world });
export const listDatapacks = (instanceId: string, world: string) => invoke<DatapackRow[]>("list_datapacks", { instanceId, world });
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
export const saveServers = (instanceId: string, servers: unknown[]) => invoke("save_servers", { instanceId, servers });
export const pingServer = (address: string) => invoke("ping_server", { address });
/** `kind`: "worlds" or "servers"; `key`: the world's folder or the server's key. */
export const toggleStar = (instanceId: string, kind: string, key: string) =>
  invoke("toggle_star", { instanceId, kind, key });
