// Content of an instance: mods, resource packs, shaders and their versions.
import { invoke } from "../ipc/channel";
import { defaultContentFilters, type ContentFilters } from "./content_filters";

export const listMods = (instanceId: string) => invoke("list_mods", { instanceId });
export const modInfo = (instanceId: string, source: string, projectId: string, versionId: string | null) =>
  invoke("mod_info", { instanceId, source, projectId, versionId });
export const setContentEnabled = (instanceId: string, path: string, enabled: boolean) =>
  invoke("set_content_enabled", { instanceId, path, enabled });
export const removeContent = (instanceId: string, path: string) => invoke("remove_content", { instanceId, path });
export const searchContent = (
  instanceId: string,
  query: string,
  projectType: string,
  source: string,
  offset: number,
  filters?: ContentFilters,
) =>
  invoke("search_content", {
    instanceId,
    query,
    projectType,
    source,
    filters: filters ?? defaultContentFilters(),
    offset,
  });
export const contentFilterOptions = (instanceId: string, projectType: string, source: string) =>
  invoke("content_filter_options", { instanceId, projectType, source });
export const installContent = (
  instanceId: string,
  projectId: string,
  projectType: string,
  source: string,
  filters?: ContentFilters,
  operationId: string | null = null,
) =>
  invoke("install_content", {
    instanceId,
    projectId,
    projectType,
    source,
    filters: filters ?? defaultContentFilters(),
    operationId: operationId ?? null,
  });
export const updateAllContent = (instanceId: string) => invoke("update_all_content", { instanceId });
/** `keys`: project keys, the source, ":" and the project id. */
export const updateSelectedContent = (instanceId: string, keys: string[]) =>
  invoke("update_selected_content", { instanceId, keys });
export const contentChangelog = (instanceId: string, projectId: string, versionId: string, source: string) =>
  invoke("content_changelog", { instanceId, projectId, versionId, source });
export const contentDetail = (instanceId: string, projectId: string, source: string) =>
  invoke("content_detail", { instanceId, projectId, source });
export const contentVersions = (
  instanceId: string,
  projectId: string,
  projectType: string,
  source: string,
  filters?: ContentFilters,
) =>
  invoke("content_versions", {
    instanceId,
    projectId,
    projectType,
    source,
    filters: filters ?? defaultContentFilters(),
  });
export const installContentVersion = (
  instanceId: string,
  projectId: string,
  versionId: string,
  projectType: string,
  source: string,
  filters?: ContentFilters,
  operationId: string | null = null,
) =>
  invoke("install_content_version", {
    instanceId,
    projectId,
    versionId,
    projectType,
    source,
    filters: filters ?? defaultContentFilters(),
    operationId: operationId ?? null,
  });
