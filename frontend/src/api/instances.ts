// Instances, the launcher settings and instance logs.
import { invoke } from "../ipc/channel";
import type { Instance, LauncherSettings } from "./types";

export const getInstances = () => invoke("get_instances");
export const getInstance = (id: string) => invoke("get_instance", { id });
export const updateInstance = (instance: Instance) => invoke("update_instance", { instance });
export const getSettings = () => invoke("get_settings");
export const saveSettings = (settings: LauncherSettings) => invoke("save_settings", { settings });
export const unsupPublicKey = (instanceId: string, format: string) =>
  invoke("unsup_public_key", { instanceId, format });
/** With `since` (when a run started, in ms since the epoch), a `latest.log` older than the run gives way to the run's `game_output.log`. */
export const readLog = (instanceId: string, since?: number | null) =>
  invoke("read_log", since == null ? { instanceId } : { instanceId, since });
/** With `lines`, only the end of what is new: its last `lines` whole lines and the unfinished one after them. */
export const tailLog = (instanceId: string, offset: number, since?: number | null, lines?: number) =>
  invoke("tail_log", { instanceId, offset, ...(since == null ? {} : { since }), ...(lines == null ? {} : { lines }) });
export const deleteInstance = (instanceId: string) => invoke("delete_instance", { instanceId });
export const setActiveInstance = (instanceId: string) => invoke("set_active_instance", { instanceId });
export const createCustomInstance = (name: string, minecraftVersion: string, loader: string, loaderVersion: string) =>
  invoke("create_custom_instance", { name, minecraftVersion, loader, loaderVersion });
export const importInstanceBranding = (instanceId: string, kind: string, srcPath: string) =>
  invoke("import_instance_branding", { instanceId, kind, srcPath });
