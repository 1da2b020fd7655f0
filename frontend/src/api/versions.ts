// Game and loader versions, Java runtimes.
import { invoke } from "../ipc/channel";

export const javaInfo = (instanceId: string) => invoke("java_info", { instanceId });
export const minecraftVersions = (includeSnapshots: boolean) => invoke("minecraft_versions", { includeSnapshots });
export const loaderVersions = (loader: string, minecraftVersion: string) =>
  invoke("loader_versions", { loader, minecraftVersion });
export const supportedLoaders = (minecraftVersion: string) => invoke("supported_loaders", { minecraftVersion });
export const deleteJavaRuntime = (path: string) => invoke("delete_java_runtime", { path });
export const listJavaRuntimes = () => invoke("list_java_runtimes");
export const downloadJava = (major: number) => invoke("download_java", { major });
