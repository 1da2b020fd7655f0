// The export dialog as the root opens it: for an instance of its list, closed through its state.
import type { RootState, RootStore } from "../../store/state";
import { PackExportDialog } from "./pack_export_dialog";

/** The loader id as export headers name it: `neo_forge` becomes `neoforge`. */
export function exportLoaderId(loader: unknown): string {
  return typeof loader === "string" ? loader.replace("_", "") : "vanilla";
}

export function RootPackExport({ state, store }: { state: RootState; store: RootStore }) {
  const request = state.packExport;
  const instance = request && state.instances.find((entry) => entry.id === request.instanceId);
  if (!request || !instance) return null;
  return (
    <PackExportDialog
      key={`${request.instanceId}:${request.configId ?? ""}`}
      instanceId={instance.id}
      mcVersion={String(instance.minecraft_version ?? "")}
      loader={exportLoaderId(instance.loader)}
      defaultName={instance.name}
      initialConfigId={request.configId}
      onClose={() => store.patch({ packExport: null })}
    />
  );
}
