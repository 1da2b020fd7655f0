// What opens over the export dialog: the switch that removes something, discarding unsaved edits,
// deleting a saved setup, and the name a setup is saved under.
import type { ExportConfig } from "../../api/commands.generated";
import { useT } from "../../i18n";
import { ConfirmLayer } from "./confirm_layer";
import { NamePrompt } from "./name_prompt";
import { modal, lossText } from "./pack_export_rules";
import type { ExportAction, Layer } from "./pack_export_state";

export interface ExportLayersProps {
  layer: Layer | null;
  packName: string;
  dispatch: (action: ExportAction) => void;
  onDiscard: () => void;
  onDelete: (config: ExportConfig) => void;
  onSave: (name: string) => void;
}

export function ExportLayers({ layer, packName, dispatch, onDiscard, onDelete, onSave }: ExportLayersProps) {
  const t = useT();
  const keep = () => dispatch({ type: "layer", layer: null });
  if (layer?.kind === "switch")
    return (
      <ConfirmLayer
        title={t(modal + "switchTitle")}
        body={t(modal + "switchBody")}
        items={layer.losses.map((loss) => lossText(t, loss))}
        keepLabel={t(modal + "cancelKeep")}
        confirmLabel={t(modal + "switchConfirm")}
        onKeep={keep}
        onConfirm={() => dispatch({ type: "switchConfirmed" })}
      />
    );
  if (layer?.kind === "discard")
    return (
      <ConfirmLayer
        title={t(modal + "cancelTitle")}
        body={t(modal + "cancelBody")}
        keepLabel={t(modal + "cancelKeep")}
        confirmLabel={t(modal + "cancelDiscard")}
        onKeep={keep}
        onConfirm={() => {
          keep();
          onDiscard();
        }}
      />
    );
  if (layer?.kind === "delete")
    return (
      <ConfirmLayer
        title={t(modal + "deleteConfigTitle")}
        body={t(modal + "deleteConfigBody", { name: layer.config.name })}
        keepLabel={t(modal + "cancelKeep")}
        confirmLabel={t("instanceSettings.export.deleteConfig")}
        onKeep={keep}
        onConfirm={() => {
          const config = layer.config;
          keep();
          onDelete(config);
        }}
      />
    );
  if (layer?.kind === "name")
    return (
      <NamePrompt
        title={layer.title}
        initial={layer.initial}
        packName={packName}
        onCancel={keep}
        onConfirm={(name) => {
          keep();
          onSave(name);
        }}
      />
    );
  return null;
}
