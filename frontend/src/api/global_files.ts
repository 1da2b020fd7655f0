// Global files shared between instances.
import { invoke } from "../ipc/channel";

export const globalFilesConfig = () => invoke("global_files_config");
export const globalFilesSymlinkSupport = () => invoke("global_files_symlink_support");
export const globalFilesTree = (instanceId: string) => invoke("global_files_tree", { instanceId });
export const saveGlobalFilesProfile = (
  profile: { id: string; name: string; paths: string[] },
  sourceInstanceId: string,
) => invoke("save_global_files_profile", { profile, sourceInstanceId });
export const deleteGlobalFilesProfile = (profileId: string) => invoke("delete_global_files_profile", { profileId });
export const setInstanceGlobalFiles = (instanceId: string, enabled: boolean, profileId: string | null = null) =>
  invoke("set_instance_global_files", { instanceId, enabled, profileId: profileId ?? null });
export const syncGlobalFiles = (instanceId: string) => invoke("sync_global_files", { instanceId });
export const openGlobalFilesFolder = () => invoke("open_global_files_folder");
export const revealGlobalFilesConfig = () => invoke("reveal_global_files_config");
