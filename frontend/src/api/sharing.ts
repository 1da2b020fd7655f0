// Sharing instances as packs on git hosts.
import { invoke } from "../ipc/channel";
import type { SharePackParams } from "./commands.generated";

/** `remember`: also store the token (protected) in the settings, not only for this run. */
export const forgeConnect = (provider: string, token: string, remember = true) =>
  invoke("forge_connect", { provider, token, remember: remember ?? true });
export const forgeTokenPresent = (provider: string) => invoke("forge_token_present", { provider });
export const forgeRemembered = (provider: string) => invoke("forge_remembered", { provider });
export const forgeDisconnect = (provider: string) => invoke("forge_disconnect", { provider });
export const publishPack = (instanceId: string, configId: string, confirmEmbedded = false, provider = "github") =>
  invoke("publish_pack", {
    instanceId,
    configId,
    confirmEmbedded: confirmEmbedded ?? false,
    provider: provider ?? "github",
  });
export const sharePendingChanges = (instanceId: string) => invoke("share_pending_changes", { instanceId });
export const shareLink = (instanceId: string) => invoke("share_link", { instanceId });
export const writeShareFile = (instanceId: string) => invoke("write_share_file", { instanceId });
export const writeExportFile = (name: string, ext: string, contents: string) =>
  invoke("write_export_file", { name, ext, contents });
export const disconnectShare = (instanceId: string) => invoke("disconnect_share", { instanceId });
export const relinkShare = (instanceId: string, repoUrl: string) => invoke("relink_share", { instanceId, repoUrl });
export const syncFromShared = (instanceId: string) => invoke("sync_from_shared", { instanceId });
export const shareParams = (instanceId: string) => invoke("share_params", { instanceId });
export const setShareParams = (instanceId: string, params: SharePackParams) =>
  invoke("set_share_params", { instanceId, params });
export const shareRepoInfo = (instanceId: string) => invoke("share_repo_info", { instanceId });
export const shareDiff = (instanceId: string) => invoke("share_diff", { instanceId });
/** `input`: a share link or the text of a share file. */
export const resolvePackwizShare = (input: string) => invoke("resolve_packwiz_share", { input });
