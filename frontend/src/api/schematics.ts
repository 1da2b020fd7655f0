// Schematics of an instance and the schematic web sources.
import { invoke } from "../ipc/channel";
import type { SchematicSearchParams } from "./commands.generated";

export const schematicsHome = (provider: string) => invoke("schematics_home", { provider });
export const listSchematics = (instanceId: string) => invoke("list_schematics", { instanceId });
export const schematicsSearch = (provider: string, params: SchematicSearchParams) => invoke("schematics_search", { provider, params });
export const schematicDetail = (provider: string, name: string) => invoke("schematic_detail", { provider, name });
export const schematicStats = (names: string[]) => invoke("schematic_stats", { names });
export const schematicsFilters = (provider: string) => invoke("schematics_filters", { provider });
export const schematicsStatus = (instanceId: string) => invoke("schematics_status", { instanceId });
export const importSchematic = (
  instanceId: string,
  path: string,
  provider: string | null = null,
  projectId: string | null = null,
  targetFormat: string | null = null,
  operationId: string | null = null,
) =>
  invoke("import_schematic", {
    instanceId,
    path,
    provider: provider ?? null,
    projectId: projectId ?? null,
    targetFormat: targetFormat ?? null,
    operationId: operationId ?? null,
  });
export const downloadSchematic = (
  instanceId: string,
  provider: string,
  name: string,
  format: string,
  operationId: string | null = null,
) => invoke("download_schematic", { instanceId, provider, name, format, operationId: operationId ?? null });
export const convertSchematic = (instanceId: string, path: string, format: string, operationId: string) =>
  invoke("convert_schematic", { instanceId, path, format, operationId });
export const cancelSchematicOperation = (operationId: string) =>
  invoke("cancel_schematic_operation", { operationId });
export const removeSchematic = (instanceId: string, path: string) => invoke("remove_schematic", { instanceId, path });
export const openSchematicFolder = (instanceId: string, format: string | null = null) =>
  invoke("open_schematic_folder", { instanceId, format: format ?? null });
export const scanSchematicDownloads = (folders: string[]) => invoke("scan_schematic_downloads", { folders });
