// The export dialog's step on screen: the format, the pack's details, or its contents.
import type { PanelId } from "./contents_panels";
import { ContentsStep } from "./contents_step";
import { DetailsStep } from "./details_step";
import { FormatStep } from "./format_step";
import { curseforgeSelected } from "./pack_export_rules";
import type { PackExportModel } from "./use_pack_export";

export interface ExportStepViewProps {
  model: PackExportModel;
  mcVersion: string;
  loader: string;
}

export function ExportStepView({ model, mcVersion, loader }: ExportStepViewProps) {
  const { state, dispatch, data } = model;
  const { setup, step } = state;
  return (
    <>
      {step === 0 && (
        <FormatStep
          format={setup.format}
          unsup={setup.unsup}
          onChoose={(format) => dispatch({ type: "formatChosen", format })}
          onUnsup={(on) => dispatch({ type: "unsupSwitched", on })}
        />
      )}
      {step === 1 && (
        <DetailsStep
          setup={setup}
          mcVersion={mcVersion}
          loader={loader}
          publicKey={state.publicKey}
          curseforgeSelected={curseforgeSelected(data.tree, setup)}
          onChange={(change) => dispatch({ type: "edit", change })}
          onCopyKey={model.copyKey}
          onRegenerate={model.regenerateKey}
        />
      )}
      {step === 2 && (
        <ContentsStep
          setup={setup}
          tree={data.tree}
          loading={data.loadingTree}
          icons={data.icons}
          panels={state.panels}
          onPanel={(panel: PanelId, open) => dispatch({ type: "panel", panel, open })}
          onRefresh={data.reloadTree}
          onEdit={(change) => dispatch({ type: "edit", change })}
        />
      )}
    </>
  );
}
