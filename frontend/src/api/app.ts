// Application-level commands: launch and stop, images, logs, news, self-update, command line.
import { invoke } from "../ipc/channel";
import type { QuickPlay } from "./types";

export const defaultSettings = () => invoke("default_settings");
export const openWindowsDeveloperSettings = () => invoke("open_windows_developer_settings");
export const featuredPacks = () => invoke("featured_packs");
export const clearMsLoginCookies = () => invoke("clear_ms_login_cookies");
export const startMicrosoftLogin = () => invoke("start_microsoft_login");
export const launch = (instanceId: string, quickPlay: QuickPlay | null = null) =>
  invoke("launch", { instanceId, quickPlay: quickPlay ?? null });
export const stop = (instanceId: string) => invoke("stop", { instanceId });
/** Sets the cancel flag kept under an instance id or an operation id. */
export const cancelOp = (instanceId: string) => invoke("cancel_op", { instanceId });
export const getRunning = () => invoke("get_running");
export const uninstallGame = (instanceId: string) => invoke("uninstall_game", { instanceId });
export const uploadLog = (instanceId: string) => invoke("upload_log", { instanceId });
export const openDir = (instanceId: string, sub: string | null = null) =>
  invoke("open_dir", { instanceId, sub: sub ?? null });
export const cacheSize = () => invoke("cache_size");
export const clearCache = () => invoke("clear_cache");
export const cacheImages = (values: string[]) => invoke("cache_images", { values });
export const cachedImage = (value: string) => invoke("cached_image", { value });
export const screenshotThumb = (path: string, large: boolean) =>
  invoke("screenshot_thumb", { path, large });
export const openFile = (path: string) => invoke("open_file", { path });
export const getNews = (instanceId: string) => invoke("get_news", { instanceId });
export const getPlayercount = (instanceId: string) => invoke("get_playercount", { instanceId });
export const defaultDownloadDir = () => invoke("default_download_dir");
export const openInstanceDir = (instanceId: string) => invoke("open_instance_dir", { instanceId });
export const revealPath = (path: string) => invoke("reveal_path", { path });
export const releaseChangelog = (version: string) => invoke("release_changelog", { version });
export const checkForUpdate = () => invoke("check_for_update");
export const installUpdate = (operationId: string | null = null) =>
  invoke("install_update", { operationId: operationId ?? null });
export const restartApp = () => invoke("restart_app");
export const updateBlockReason = () => invoke("update_block_reason");
export const buildFeatures = () => invoke("build_features");
export const cliReady = () => invoke("cli_ready");
export const installCli = () => invoke("install_cli");
export const uninstallCli = () => invoke("uninstall_cli");
export const cliStatus = () => invoke("cli_status");
export const setMenuCommands = (items: { id: string; label: string }[]) =>
  invoke("set_menu_commands", { items });
export const setIntegration = (instanceId: string, key: string, value: boolean | null) =>
  invoke("set_integration", { instanceId, key, value });

// Operations without an instance are cancelled under their operation id.
export const cancelInstall = () => cancelOp("__install__");
export const cancelPreflight = () => cancelOp("__preflight__");
export const cancelTransfer = (operationId: string) => cancelOp(operationId);
