// The export dialog's effects and calls: the first tree's default selection, the configuration
// asked for at the start, the public key that follows signing, and exporting, saving and deleting.
import { useEffect, useReducer, useRef } from "react";
import * as api from "../../api";
import type { ExportConfig } from "../../api/commands.generated";
import { failureText } from "../../api/failure_text";
import type { ExportTree } from "../../components/pack_contents";
import { dismissToast, progressToast, toast } from "../../components/toasts";
import { useT, type TFunction } from "../../i18n";
import { buildSelection, configPayload, exportMeta, signingActive, unsupActive } from "./export_setup";
import { exportToastKey, modal } from "./pack_export_rules";
import { exportReducer, initialExportState, type ExportAction, type ExportDialogState } from "./pack_export_state";
import { useExportData, type ExportData } from "./use_export_data";

export interface PackExportInput {
  instanceId: string;
  mcVersion: string;
  loader: string;
  defaultName: string;
  initialConfigId: string | null;
}

export function usePackExport({ instanceId, mcVersion, loader, defaultName, initialConfigId }: PackExportInput) {
  const t = useT();
  const [state, dispatch] = useReducer(exportReducer, defaultName, initialExportState);
  const data = useExportData(instanceId, (tree: ExportTree) => {
    // With a configuration to open, the selection is the configuration's.
    if (initialConfigId === null) dispatch({ type: "treeLoaded", tree });
  });
  const { setup } = state;

  // The configuration asked for is opened once, when the list first holds it.
  const initialDone = useRef(false);
  useEffect(() => {
    if (initialDone.current || initialConfigId === null) return;
    const found = data.configs.find((config) => config.id === initialConfigId);
    if (!found) return;
    initialDone.current = true;
    dispatch({ type: "opened", config: found });
  }, [data.configs, initialConfigId]);

  // The public key follows the signing state and format; a failure leaves it empty.
  const signing = signingActive(setup);
  useEffect(() => {
    dispatch({ type: "publicKey", key: null });
    if (!signing) return;
    let live = true;
    api.unsupPublicKey(instanceId, setup.signFormat).then(
      (key) => live && dispatch({ type: "publicKey", key }),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [signing, setup.signFormat, instanceId]);

  return { state, dispatch, data, ...exportCalls({ instanceId, mcVersion, loader }, t, state, dispatch, data) };
}

/** The dialog's calls to the back end, each with its toasts. */
function exportCalls(
  { instanceId, mcVersion, loader }: Pick<PackExportInput, "instanceId" | "mcVersion" | "loader">,
  t: TFunction,
  { setup, publicKey }: ExportDialogState,
  dispatch: (action: ExportAction) => void,
  data: ExportData,
) {
  const runExport = async () => {
    if (setup.packName.trim() === "") {
      toast(t(modal + "nameRequired"), "error");
      dispatch({ type: "goTo", step: 1 });
      return;
    }
    const key = exportToastKey(instanceId, setup.format);
    dispatch({ type: "exporting", on: true });
    progressToast(key, t("instanceSettings.export.exportingToast"), null);
    try {
      const path = await api.exportModpackSelected(
        instanceId,
        setup.format,
        buildSelection(setup),
        exportMeta(setup, mcVersion, loader),
        unsupActive(setup),
        signingActive(setup),
        setup.signFormat,
      );
      dismissToast(key);
      toast(t("instanceSettings.export.exportedToast", { path }), "success");
    } catch (failure) {
      dismissToast(key);
      toast(failureText(failure), "error");
    } finally {
      dispatch({ type: "exporting", on: false });
    }
  };

  const save = async (name: string) => {
    const hadConfig = setup.config !== null;
    try {
      const stored = await api.saveExportConfig(instanceId, configPayload(setup, name));
      dispatch({ type: "saved", config: { id: stored.id, name: stored.name } });
      data.reloadConfigs();
      toast(t(hadConfig ? modal + "updatedToast" : modal + "savedToast"), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    }
  };

  const remove = async ({ id }: ExportConfig) => {
    try {
      await api.deleteExportConfig(instanceId, id);
      dispatch({ type: "removed", id });
    } catch (failure) {
      toast(failureText(failure), "error");
    }
    data.reloadConfigs();
  };

  const copyKey = () => {
    if (publicKey === null) return;
    void api.copyText(`public_key=${publicKey}`);
    toast(t(modal + "keyCopied"), "success");
  };

  const regenerateKey = () =>
    api.regenerateUnsupKey(instanceId, setup.signFormat).then(
      (key) => {
        dispatch({ type: "publicKey", key });
        toast(t(modal + "keyRegenerated"), "success");
      },
      (failure) => toast(failureText(failure), "error"),
    );

  return { runExport, save, remove, copyKey, regenerateKey };
}

export type PackExportModel = ReturnType<typeof usePackExport>;
