// Modpack export and saved export configurations.
import { invoke } from "../ipc/channel";
import type { ExportConfig, ExportMeta, ExportSelection } from "./commands.generated";

/** A selection as a dialog sends it: only the share's names the mods it has seen, and the back end
 *  reads a missing `known_mods` as none. */
export type SentSelection = Omit<ExportSelection, "known_mods"> & Partial<Pick<ExportSelection, "known_mods">>;
export type SentConfig = Omit<ExportConfig, "selection"> & { selection: SentSelection };

/** `format`: "packwiz", "modrinth" or "curseforge". */
export const exportModpack = (instanceId: string, format: string) =>
  invoke("export_modpack", { instanceId, format });
export const exportTree = (instanceId: string) => invoke("export_tree", { instanceId });
export const exportModpackSelected = (
  instanceId: string,
  format: string,
  selection: SentSelection,
  meta: Partial<ExportMeta> | null,
  unsup = false,
  sign = false,
  signFormat = "signify",
) =>
  invoke("export_modpack_selected", {
    instanceId,
    format,
    selection: selection as ExportSelection,
    // An incomplete record is refused by the back end's reader, with its text.
    meta: meta as ExportMeta | null,
    unsup: unsup ?? false,
    sign: sign ?? false,
    signFormat: signFormat ?? "signify",
  });
export const regenerateUnsupKey = (instanceId: string, format: string) =>
  invoke("regenerate_unsup_key", { instanceId, format });
export const listExportConfigs = (instanceId: string) => invoke("list_export_configs", { instanceId });
export const saveExportConfig = (instanceId: string, config: SentConfig) =>
  invoke("save_export_config", { instanceId, config: config as ExportConfig });
export const deleteExportConfig = (instanceId: string, configId: string) =>
  invoke("delete_export_config", { instanceId, configId });
export const runExportConfig = (instanceId: string, configId: string) =>
  invoke("run_export_config", { instanceId, configId });
