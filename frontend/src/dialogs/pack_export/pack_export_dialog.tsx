// The pack export dialog: one instance into a packwiz, Modrinth or CurseForge pack, in three
// steps (format, details, contents), with saved setups kept as export configurations.
import { Loader2, X } from "lucide-react";
import { useEffect, useId, useRef, useState, type CSSProperties } from "react";
import * as api from "../../api";
import type { ExportTree } from "../../components/pack_contents";
import { FrameDialog } from "../../components/frame_dialog";
import { dismissToast, progressToast, toast } from "../../components/toasts";
import { useDelayedClose } from "../../components/widgets";
import { useT, type TFunction } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { ConfirmLayer } from "./confirm_layer";
import { ContentsStep, type PanelId, type Panels } from "./contents_step";
import { DetailsStep } from "./details_step";
import { accentStyle, type ExportFormat } from "./export_formats";
import {
  buildSelection,
  configPayload,
  defaultSelection,
  exportMeta,
  flavorLosses,
  formatLosses,
  initialSetup,
  newExportSetup,
  panelsForConfig,
  setupFromConfig,
  signingActive,
  unsupActive,
  withFormat,
  withUnsupOff,
  type ExportSetup,
  type Loss,
} from "./export_setup";
import { FormatStep } from "./format_step";
import { NamePrompt } from "./name_prompt";
import { SavedConfigs } from "./saved_configs";
import { useExportData } from "./use_export_data";
import "./pack_export.css";

export interface PackExportDialogProps {
  instanceId: string;
  mcVersion: string;
  /** The loader id without its first underscore (`neoforge`). */
  loader: string;
  defaultName: string;
  initialConfigId?: string | null;
  onClose: () => void;
}

const k = "instanceSettings.export.modal.";
type Step = 0 | 1 | 2;

export function lossText(t: TFunction, loss: Loss): string {
  if (loss.kind === "flavors") return t(k + "lostFlavors", { count: loss.count });
  return loss.kind === "signing" ? t(k + "lostSigning") : t(k + "lostAuthor");
}

type Layer =
  | { kind: "switch"; losses: Loss[]; apply: () => void }
  | { kind: "discard" }
  | { kind: "delete"; config: Record<string, unknown> }
  | { kind: "name"; title: string; initial: string };

export function PackExportDialog({ instanceId, mcVersion, loader, defaultName, initialConfigId = null, onClose }: PackExportDialogProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  const [setup, setSetup] = useState<ExportSetup>(() => initialSetup(defaultName));
  const [step, setStep] = useState<Step>(0);
  const [forwards, setForwards] = useState(true);
  const [panels, setPanels] = useState<Panels>({ flavors: true, mods: false, files: true });
  const [exporting, setExporting] = useState(false);
  const [publicKey, setPublicKey] = useState<string | null>(null);
  const [layer, setLayer] = useState<Layer | null>(null);

  const data = useExportData(instanceId, (tree: ExportTree) => {
    // With a configuration to open, the selection is the configuration's.
    if (initialConfigId === null) setSetup((current) => ({ ...current, ...defaultSelection(tree) }));
  });

  const edit = (change: Partial<ExportSetup> | ((current: ExportSetup) => Partial<ExportSetup>)) =>
    setSetup((current) => ({ ...current, ...(typeof change === "function" ? change(current) : change), dirty: true }));

  const goTo = (next: Step) => {
    setForwards(next > step);
    setStep(next);
  };

  const openConfig = (config: Record<string, unknown>) => {
    const opened = setupFromConfig(config);
    setSetup(opened);
    setPanels(panelsForConfig(opened));
    goTo(1);
  };

  // The configuration asked for is opened once, when the list first holds it.
  const initialDone = useRef(false);
  useEffect(() => {
    if (initialDone.current || initialConfigId === null) return;
    const found = data.configs.find((config) => config.id === initialConfigId);
    if (!found) return;
    initialDone.current = true;
    openConfig(found);
  }, [data.configs, initialConfigId]);

  // The public key follows the signing state and format; a failure leaves it empty.
  const signing = signingActive(setup);
  useEffect(() => {
    setPublicKey(null);
    if (!signing) return;
    let live = true;
    api.unsupPublicKey(instanceId, setup.signFormat).then(
      (key) => live && setPublicKey(String(key)),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [signing, setup.signFormat, instanceId]);

  const requestClose = () => {
    if (exporting) return;
    if (setup.dirty) setLayer({ kind: "discard" });
    else close();
  };

  const chooseFormat = (format: ExportFormat) => {
    if (format === setup.format) return;
    const losses = formatLosses(setup, format);
    const apply = () => setSetup((current) => withFormat(current, format));
    if (losses.length === 0) apply();
    else setLayer({ kind: "switch", losses, apply });
  };

  const switchUnsup = (on: boolean) => {
    if (on) {
      edit({ unsup: true });
      return;
    }
    const losses = flavorLosses(setup);
    const apply = () => setSetup((current) => withUnsupOff(current));
    if (losses.length === 0) apply();
    else setLayer({ kind: "switch", losses, apply });
  };

  const runExport = async () => {
    if (setup.packName.trim() === "") {
      toast(t(k + "nameRequired"), "error");
      goTo(1);
      return;
    }
    const key = `export:${instanceId}:${setup.format}`;
    setExporting(true);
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
      toast(t("instanceSettings.export.exportedToast", { path: String(path) }), "success");
    } catch (failure) {
      dismissToast(key);
      toast(failureText(failure), "error");
    } finally {
      setExporting(false);
    }
  };

  const save = async (name: string) => {
    const hadConfig = setup.config !== null;
    try {
      const stored = await api.saveExportConfig(instanceId, configPayload(setup, name));
      setSetup((current) => ({
        ...current,
        config: { id: String(stored?.id ?? ""), name: String(stored?.name ?? name) },
        dirty: false,
      }));
      data.reloadConfigs();
      toast(t(hadConfig ? k + "updatedToast" : k + "savedToast"), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    }
  };

  const remove = async (config: Record<string, unknown>) => {
    const id = String(config.id);
    try {
      await api.deleteExportConfig(instanceId, id);
      setSetup((current) => (current.config?.id === id ? { ...current, config: null } : current));
    } catch (failure) {
      toast(failureText(failure), "error");
    }
    data.reloadConfigs();
  };

  const startNew = () => {
    setSetup(newExportSetup(defaultName, data.tree));
    goTo(0);
  };

  const blankName = setup.packName.trim() === "";
  const curseforgeSelected = data.tree?.mods.some((mod) => mod.source === "curseforge" && setup.mods.has(mod.path)) ?? false;

  return (
    <FrameDialog closing={closing} labelledBy={titleId} width={1040} onDismiss={requestClose}>
      <div className="pack-export" style={accentStyle(setup.format) as CSSProperties} data-format={setup.format}>
        <div className="dialog-head">
          <h2 id={titleId} className="dialog-title">
            {t(k + "title")}
          </h2>
          <button type="button" className="icon-btn" aria-label={t("common.close")} onClick={requestClose}>
            <X size={16} aria-hidden="true" />
          </button>
        </div>
        <div className="pack-export-body">
          <SavedConfigs
            configs={data.configs}
            openId={setup.config?.id ?? null}
            onNew={startNew}
            onOpen={openConfig}
            onRename={() => setLayer({ kind: "name", title: t(k + "renameTitle"), initial: setup.config?.name ?? "" })}
            onDelete={(config) => setLayer({ kind: "delete", config })}
          />
          <div className="pack-export-main">
            <div className="pack-export-steps">
              <span className="pack-export-dots">
                {([0, 1, 2] as Step[]).map((dot) => (
                  <button
                    key={dot}
                    type="button"
                    className={`pack-export-dot${dot === step ? " active" : ""}`}
                    aria-label={String(dot + 1)}
                    aria-current={dot === step ? "step" : undefined}
                    onClick={() => goTo(dot)}
                  />
                ))}
              </span>
              <span className="pack-export-editing muted">
                {setup.config ? t(k + "editing", { name: setup.config.name }) : t(k + "draft")}
              </span>
            </div>
            <div
              key={step}
              className={`pack-export-content ${forwards ? "swap-in" : "swap-in-back"}${exporting ? " busy" : ""}`}
              inert={exporting}
            >
              {step === 0 && <FormatStep format={setup.format} unsup={setup.unsup} onChoose={chooseFormat} onUnsup={switchUnsup} />}
              {step === 1 && (
                <DetailsStep
                  setup={setup}
                  mcVersion={mcVersion}
                  loader={loader}
                  publicKey={publicKey}
                  curseforgeSelected={curseforgeSelected}
                  onChange={edit}
                  onCopyKey={() => {
                    if (publicKey === null) return;
                    void api.copyText(`public_key=${publicKey}`);
                    toast(t(k + "keyCopied"), "success");
                  }}
                  onRegenerate={() =>
                    api.regenerateUnsupKey(instanceId, setup.signFormat).then(
                      (key) => {
                        setPublicKey(String(key));
                        toast(t(k + "keyRegenerated"), "success");
                      },
                      (failure) => toast(failureText(failure), "error"),
                    )
                  }
                />
              )}
              {step === 2 && (
                <ContentsStep
                  setup={setup}
                  tree={data.tree}
                  loading={data.loadingTree}
                  icons={data.icons}
                  panels={panels}
                  onPanel={(panel: PanelId, open) => setPanels((held) => ({ ...held, [panel]: open }))}
                  onRefresh={data.reloadTree}
                  onEdit={edit}
                />
              )}
            </div>
            <div className="dialog-actions pack-export-footer">
              {step === 0 ? (
                <button type="button" className="btn btn-ghost" disabled={exporting} onClick={requestClose}>
                  {t(k + "cancel")}
                </button>
              ) : (
                <button type="button" className="btn btn-ghost" disabled={exporting} onClick={() => goTo((step - 1) as Step)}>
                  {t(k + "back")}
                </button>
              )}
              <span className="pack-export-footer-gap" />
              <button
                type="button"
                className="btn btn-secondary"
                disabled={exporting || blankName}
                onClick={() =>
                  setup.config
                    ? void save(setup.config.name)
                    : setLayer({ kind: "name", title: t(k + "saveConfigTitle"), initial: setup.packName })
                }
              >
                {setup.config ? t(k + "update") : t(k + "saveAs")}
              </button>
              {step < 2 ? (
                <button type="button" className="btn vizad-btn" disabled={step === 1 && blankName} onClick={() => goTo((step + 1) as Step)}>
                  {t(k + "next")}
                </button>
              ) : (
                <button type="button" className="btn vizad-btn" disabled={exporting} onClick={() => void runExport()}>
                  {exporting && <Loader2 size={14} className="spin" aria-hidden="true" />}
                  {exporting ? t(k + "exporting") : t(k + "export")}
                </button>
              )}
            </div>
          </div>
        </div>
      </div>
      {layer?.kind === "switch" && (
        <ConfirmLayer
          title={t(k + "switchTitle")}
          body={t(k + "switchBody")}
          items={layer.losses.map((loss) => lossText(t, loss))}
          keepLabel={t(k + "cancelKeep")}
          confirmLabel={t(k + "switchConfirm")}
          onKeep={() => setLayer(null)}
          onConfirm={() => {
            layer.apply();
            setLayer(null);
          }}
        />
      )}
      {layer?.kind === "discard" && (
        <ConfirmLayer
          title={t(k + "cancelTitle")}
          body={t(k + "cancelBody")}
          keepLabel={t(k + "cancelKeep")}
          confirmLabel={t(k + "cancelDiscard")}
          onKeep={() => setLayer(null)}
          onConfirm={() => {
            setLayer(null);
            close();
          }}
        />
      )}
      {layer?.kind === "delete" && (
        <ConfirmLayer
          title={t(k + "deleteConfigTitle")}
          body={t(k + "deleteConfigBody", { name: String(layer.config.name ?? "") })}
          keepLabel={t(k + "cancelKeep")}
          confirmLabel={t("instanceSettings.export.deleteConfig")}
          onKeep={() => setLayer(null)}
          onConfirm={() => {
            const config = layer.config;
            setLayer(null);
            void remove(config);
          }}
        />
      )}
      {layer?.kind === "name" && (
        <NamePrompt
          title={layer.title}
          initial={layer.initial}
          packName={setup.packName}
          onCancel={() => setLayer(null)}
          onConfirm={(name) => {
            setLayer(null);
            void save(name);
          }}
        />
      )}
    </FrameDialog>
  );
}
