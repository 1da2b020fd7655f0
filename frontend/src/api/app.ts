// Application-level commands: launch and stop, images, logs, news, self-update, command line.
import { invoke } from "../ipc/channel";
import type { CliReadyAnswer, FeaturedPack, LauncherSettings, QuickPlay, UpdateCheck } from "./types";

export const defaultSettings = () => invoke<LauncherSettings>("default_settings");
export const openWindowsDeveloperSettings = () => invoke<null>("open_windows_developer_settings");
export const featuredPacks = () => invoke<FeaturedPack[]>("featured_packs");
export const clearMsLoginCookies = () => invoke<null>("clear_ms_login_cookies");
export const startMicrosoftLogin = () => invoke<null>("start_microsoft_login");
export const launch = (instanceId: string, quickPlay: QuickPlay | null = null) =>
  invoke<null>("launch", { instanceId, quickPlay: quickPlay ?? null });
export const stop = (instanceId: string) => invoke<null>("stop", { instanceId });
/** Sets the cancel flag kept under an instance id or an operation id. */
export const cancelOp = (instanceId: string) => invoke<null>("cancel_op", { instanceId });
export const getRunning = () => invoke<string[]>("get_running");
export const uninstallGame = (instanceId: string) => invoke<null>("uninstall_game", { instanceId });
export const uploadLog = (instanceId: string) => invoke("upload_log", { instanceId });
export const openDir = (instanceId: string, sub: string | null = null) =>
  invoke<null>("open_dir", { instanceId, sub: sub ?? null });
export const cacheSize = () => invoke<number>("cache_size");
export const clearCache = () => invoke<number>("clear_cache");
export const cacheImages = (values: string[]) => invoke<null>("cache_images", { values });
export const cachedImage = (value: string) => invoke<string | null>("cached_image", { value });
export const screenshotThumb = (path: string, large: boolean) =>
  invoke<string>("screenshot_thumb", { path, large });
export const openFile = (path: string) => invoke<null>("open_file", { path });
export const getNews = (instanceId: string) => invoke("get_news", { instanceId });
export const getPlayercount = (instanceId: string) => invoke("get_playercount", { instanceId });
export const defaultDownloadDir = () => invoke<string | null>("default_download_dir");
export const openInstanceDir = (instanceId: string) => invoke<null>("open_instance_dir", { instanceId });
export const revealPath = (path: string) => invoke<null>("reveal_path", { path });
export const releaseChangelog = (version: string) => invoke<string>("release_changelog", { version });
export const checkForUpdate = () => invoke<UpdateCheck>("check_for_update");
export const installUpdate = (operationId: string | null = null) =>
  invoke<null>("install_update", { operationId: operationId ?? null });
export const restartApp = () => invoke<null>("restart_app");
export const updateBlockReason = () => invoke<string | null>("update_block_reason");
export const cliReady = () => invoke<CliReadyAnswer>("cli_ready");
export const installCli = () => invoke<string>("install_cli");
export const uninstallCli = () => invoke<null>("uninstall_cli");
export const cliStatus = () => invoke<{ installed: boolean; path: string | null }>("cli_status");
export const setMenuCommands = (items: { id: string; label: string }[]) =>
  invoke<null>("set_menu_commands", { items });
export const setIntegration = (instanceId: string, key: string, value: unknown) =>
  invoke<null>("set_integration", { instanceId, key, value });

// Operations without an instance are cancelled under their operation id.
export const cancelInstall = () => cancelOp("__install__");
export const cancelPreflight = () => cancelOp("__preflight__");
export const cancelTransfer = (operationId: string) => cancelOp(operationId);
