// The pack export dialog: one instance into a packwiz, Modrinth or CurseForge pack, in three
// steps (format, details, contents), with saved setups kept as export configurations.
import { X } from "lucide-react";
import { useId, type CSSProperties } from "react";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { accentStyle } from "./export_formats";
import { ExportFooter } from "./export_footer";
import { ExportLayers } from "./export_layers";
import { ExportStepView } from "./export_step_view";
import { ExportSteps } from "./export_steps";
import { closeChoice, modal, type Step } from "./pack_export_rules";
import { SavedConfigs } from "./saved_configs";
import { usePackExport } from "./use_pack_export";
import "./pack_export.css";

export { lossText } from "./pack_export_rules";

export interface PackExportDialogProps {
  instanceId: string;
  mcVersion: string;
  /** The loader id without its first underscore (`neoforge`). */
  loader: string;
  defaultName: string;
  initialConfigId?: string | null;
  onClose: () => void;
}

export function PackExportDialog({ instanceId, mcVersion, loader, defaultName, initialConfigId = null, onClose }: PackExportDialogProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  const model = usePackExport({ instanceId, mcVersion, loader, defaultName, initialConfigId });
  const { state, dispatch, data } = model;
  const { setup, step, exporting } = state;
  const goTo = (next: Step) => dispatch({ type: "goTo", step: next });

  const requestClose = () => {
    const choice = closeChoice(exporting, setup.dirty);
    if (choice === "confirm") dispatch({ type: "layer", layer: { kind: "discard" } });
    else if (choice === "close") close();
  };
  const saveSetup = () =>
    setup.config
      ? void model.save(setup.config.name)
      : dispatch({ type: "layer", layer: { kind: "name", title: t(modal + "saveConfigTitle"), initial: setup.packName } });

  return (
    <FrameDialog closing={closing} labelledBy={titleId} width={1040} onDismiss={requestClose}>
      <div className="pack-export" style={accentStyle(setup.format) as CSSProperties} data-format={setup.format}>
        <div className="dialog-head">
          <h2 id={titleId} className="dialog-title">
            {t(modal + "title")}
          </h2>
          <button type="button" className="icon-btn" aria-label={t("common.close")} onClick={requestClose}>
            <X size={16} aria-hidden="true" />
          </button>
        </div>
        <div className="pack-export-body">
          <SavedConfigs
            configs={data.configs}
            openId={setup.config?.id ?? null}
            onNew={() => dispatch({ type: "startedNew", defaultName, tree: data.tree })}
            onOpen={(config) => dispatch({ type: "opened", config })}
            onRename={() => dispatch({ type: "layer", layer: { kind: "name", title: t(modal + "renameTitle"), initial: setup.config?.name ?? "" } })}
            onDelete={(config) => dispatch({ type: "layer", layer: { kind: "delete", config } })}
          />
          <div className="pack-export-main">
            <ExportSteps step={step} configName={setup.config?.name ?? null} onStep={goTo} />
            <div
              key={step}
              className={`pack-export-content ${state.forwards ? "swap-in" : "swap-in-back"}${exporting ? " busy" : ""}`}
              inert={exporting}
            >
              <ExportStepView model={model} mcVersion={mcVersion} loader={loader} />
            </div>
            <ExportFooter
              step={step}
              setup={setup}
              exporting={exporting}
              onClose={requestClose}
              onStep={goTo}
              onSave={saveSetup}
              onExport={() => void model.runExport()}
            />
          </div>
        </div>
      </div>
      <ExportLayers
        layer={state.layer}
        packName={setup.packName}
        dispatch={dispatch}
        onDiscard={close}
        onDelete={(config) => void model.remove(config)}
        onSave={(name) => void model.save(name)}
      />
    </FrameDialog>
  );
}
