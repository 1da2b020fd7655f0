// The one place new instances come from: an empty instance (Custom), a modpack of a platform
// (Modrinth, CurseForge), a packwiz pack, other launchers' instances (Import), a dropped or
// uploaded pack archive, or a shared pack offered by a link. Every pack runs through the preflight.
import { Upload, X } from "lucide-react";
import { useEffect, useId, useRef, useState, type CSSProperties, type DragEvent } from "react";
import * as api from "../../api";
import type { PackFileInfo } from "../../api/commands.generated";
import type { FeaturedPack, Instance, LauncherSettings } from "../../api/types";
import { FlavorPicker } from "../../components/flavor_picker";
import { FrameDialog } from "../../components/frame_dialog";
import { dismissToast, progressToast } from "../../components/toasts";
import { SegmentedControl, useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { firstPackFile, isSharedPack, packBaseName } from "./add_instance_rules";
import { CancelDownloadConfirm } from "./cancel_download_confirm";
import { CustomTab } from "./custom_tab";
import { ImportTab } from "./import_tab";
import { ManualDownloadsStep } from "./manual_downloads_step";
import { ModpackBrowser } from "./modpack_browser";
import { OptionalContentStep } from "./optional_content_step";
import type { ManualFile } from "./pending_pack";
import { PackwizTab } from "./packwiz_tab";
import { PreflightProgress } from "./preflight_progress";
import { SharedPackOffer, sharedPendingPack } from "./shared_pack_offer";
import { sourceTabAccent } from "./source_tab_accent";
import { usePendingPack } from "./use_pending_pack";
import "./add_instance.css";
import "./preflight.css";

export type AddInstanceTab = "custom" | "modrinth" | "curseforge" | "packwiz" | "import";

const tabOrder: readonly AddInstanceTab[] = ["custom", "modrinth", "curseforge", "packwiz", "import"];

const isPlatformTab = (tab: AddInstanceTab): tab is "modrinth" | "curseforge" => tab === "modrinth" || tab === "curseforge";

/** Each tab's accent shades 300 to 700; Custom keeps the theme's. */
const tabAccents: Partial<Record<AddInstanceTab, string[]>> = {
  packwiz: ["#f9a8d4", "#f472b6", "#ec4899", "#db2777", "#be185d"],
  import: ["#93c5fd", "#60a5fa", "#3b82f6", "#2563eb", "#1d4ed8"],
};

function accentStyle(tab: AddInstanceTab): CSSProperties | undefined {
  if (isPlatformTab(tab)) return sourceTabAccent(tab);
  const shades = tabAccents[tab];
  if (!shades) return undefined;
  return Object.fromEntries(shades.map((shade, index) => [`--color-vizad-${300 + index * 100}`, shade])) as CSSProperties;
}

export interface AddInstanceDialogProps {
  /** A new-pack install started from here is running. */
  installing: boolean;
  /** The selected instance: the modpack browser looks up pack pages through it. */
  detailInstanceId: string | null;
  /** The root's held settings: the manual downloads' watched folders start from them. */
  settings: LauncherSettings | null;
  /** The root's merge-and-save of a settings change (failures ignored). */
  applySettings: (change: Partial<LauncherSettings>) => void;
  featured?: readonly FeaturedPack[];
  featuredEnabled?: boolean;
  initialTab?: AddInstanceTab;
  importOnly: boolean;
  /** A resolved share (link or share file) to offer in place of the tabs. */
  initialPackwiz: unknown;
  /** A pack archive dropped elsewhere: a file of the drop, or a path already on disk. */
  initialImportFile: File | string | null;
  onClose: () => void;
  onCreated: (instance: Instance) => void;
  onInstallModpack: (source: string, projectId: string, versionId: string, name: string, optional: string[], manual: ManualFile[]) => void;
  onInstallModpackFile: (source: string, path: string, name: string, optional: string[], manual: ManualFile[]) => void;
  onError: (text: string) => void;
  onOpenFeatured?: (instanceId: string) => void;
  onEnableFeatured?: () => void;
}

export function AddInstanceDialog(props: AddInstanceDialogProps) {
  const { installing, importOnly, initialImportFile, onCreated, onError } = props;
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(props.onClose);
  const [tab, setTab] = useState<AddInstanceTab>(importOnly ? "import" : (props.initialTab ?? "custom"));
  const [busy, setBusy] = useState(false);
  const [dragOver, setDragOver] = useState(false);
  const [shareDismissed, setShareDismissed] = useState(false);
  const [filtersOpen, setFiltersOpen] = useState(true);
  const [detailOpen, setDetailOpen] = useState(false);
  const pipeline = usePendingPack({
    targets: {
      onInstallModpack: props.onInstallModpack,
      onInstallModpackFile: props.onInstallModpackFile,
      onCreated,
      onError,
    },
    watchedFolders: () => props.settings?.manual_download_folders,
  });
  const { pending, step } = pipeline;

  const share = isSharedPack(props.initialPackwiz) && !shareDismissed ? props.initialPackwiz : null;
  const startPending = pipeline.start;

  const detect = async (file: File | string) => {
    if (pipeline.hasPending()) return;
    const fileName = typeof file === "string" ? (file.replace(/\\/g, "/").split("/").pop() ?? file) : file.name;
    const toastKey = `detect:${fileName}`;
    progressToast(toastKey, t("addInstance.detectingPack"), null);
    try {
      const path = typeof file === "string" ? file : await api.writeTempPack(file.name, await file.arrayBuffer());
      const found: PackFileInfo = (await api.detectPackFile(path)) ?? {};
      dismissToast(toastKey);
      if (found.kind === "packwiz") {
        if (!importOnly) setTab("packwiz");
        const url = await api.extractPackwizPack(path);
        startPending({ kind: "packwiz", url: String(url), name: "", unsup: found.unsup === true, publicKey: null });
      } else {
        const source = found.source === "modrinth" ? "modrinth" : "curseforge";
        startPending({ kind: "file", source, path, name: packBaseName(fileName) });
      }
    } catch (failure) {
      dismissToast(toastKey);
      onError(failureText(failure));
    }
  };

  // The file dropped elsewhere is detected once, when the dialog opens.
  const initialDetected = useRef(false);
  useEffect(() => {
    if (initialDetected.current || initialImportFile === null) return;
    initialDetected.current = true;
    void detect(initialImportFile);
    // Once per dialog: later changes of the file are not looked at.
  }, []);

  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDragOver(false);
    if (pipeline.hasPending()) return;
    const files = [...(event.dataTransfer?.files ?? [])];
    const pack = firstPackFile(files);
    if (pack) void detect(pack);
    else if (files.length > 0) onError(t("addInstance.dropUnsupported"));
  };

  const cancelPending = () => {
    pipeline.cancel();
    close();
  };

  // Escape: the open question first, then the running pack or its step, then closing.
  const onEscape = () => {
    if (!pipeline.escape()) close();
  };
  const onBackdrop = () => {
    if (!pipeline.backdrop()) close();
  };
  const askClose = () => (pending ? pipeline.askCancel() : close());

  const changeTab = (next: AddInstanceTab) => {
    // Leaving a pack on its way: its late answer is dropped.
    if (pending) pipeline.leave();
    setTab(next);
  };

  const upload = async () => {
    try {
      const picked = await api.pickModpackFile();
      if (picked !== null) startPending({ kind: "file", source: picked.source, path: picked.path, name: packBaseName(picked.path) });
    } catch (failure) {
      onError(failureText(failure));
    }
  };

  const working = busy || pipeline.busy || installing;
  const showTabs = !importOnly && share === null;
  const packTitle = (pending?.name ?? "") || t("addInstance.modpackFallback");
  const size = !isPlatformTab(tab) || !showTabs ? "base" : detailOpen ? "detail" : filtersOpen ? "filters" : "base";
  const width = size === "detail" ? "min(1100px, 96vw)" : size === "filters" ? "min(1040px, 96vw)" : 640;

  let stepView = null;
  if (pending !== null)
    stepView =
      step === null ? (
        <PreflightProgress stage={pipeline.stage} />
      ) : step.kind === "flavors" ? (
        <FlavorPicker title={packTitle} groups={step.groups} busy={working} onBack={pipeline.leave} onConfirm={pipeline.finish} />
      ) : step.kind === "optional" ? (
        <OptionalContentStep
          title={packTitle}
          components={step.components}
          busy={working}
          onBack={pipeline.leave}
          onConfirm={pipeline.finish}
        />
      ) : (
        <ManualDownloadsStep
          title={packTitle}
          blocked={step.needed}
          initialFolders={step.folders}
          busy={working}
          onBack={pipeline.leave}
          onConfirm={pipeline.continueInstall}
          onFoldersChange={(folders) => props.applySettings({ manual_download_folders: folders })}
        />
      );

  return (
    <FrameDialog closing={closing} onDismiss={onBackdrop} onEscape={onEscape} labelledBy={titleId} width={width}>
      <div
        className="add-instance"
        data-size={size}
        style={importOnly ? undefined : accentStyle(tab)}
        onDragOver={(event) => {
          event.preventDefault();
          if (!pipeline.hasPending()) setDragOver(true);
        }}
        onDragLeave={(event) => {
          if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setDragOver(false);
        }}
        onDrop={onDrop}
      >
        <div className="dialog-head">
          <h2 className="dialog-title" id={titleId}>
            {importOnly ? t("addInstance.tab.import") : t("addInstance.newInstance")}
          </h2>
          <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={askClose}>
            <X size={16} aria-hidden="true" />
          </button>
        </div>
        {showTabs && (
          <div className="add-instance-tabs">
            <SegmentedControl
              value={tab}
              onChange={changeTab}
              options={tabOrder.map((id) => ({ id, label: t(`addInstance.tab.${id}`) }))}
            />
          </div>
        )}
        {stepView !== null && <div className="dialog-body preflight-body">{stepView}</div>}
        {/* Hidden, not unmounted, while a pack is on its way: leaving it returns to the same place. */}
        <div className="dialog-body" hidden={stepView !== null}>
          {share !== null && pending === null ? (
            <SharedPackOffer
              share={share}
              busy={working}
              onInstall={() => startPending(sharedPendingPack(share))}
              onCancel={() => {
                setShareDismissed(true);
                close();
              }}
            />
          ) : tab === "custom" ? (
            <CustomTab onCreated={onCreated} onError={onError} />
          ) : isPlatformTab(tab) ? (
            <ModpackBrowser
              source={tab}
              detailInstanceId={props.detailInstanceId}
              installing={working}
              featured={props.featured}
              featuredEnabled={props.featuredEnabled}
              onInstall={(projectId, versionId, title) =>
                startPending({ kind: "modpack", source: tab, projectId, versionId, name: title })
              }
              onUpload={() => void upload()}
              onOpenFeatured={props.onOpenFeatured}
              onEnableFeatured={props.onEnableFeatured}
              onFiltersOpenChange={setFiltersOpen}
              onDetailOpenChange={setDetailOpen}
            />
          ) : tab === "packwiz" ? (
            <PackwizTab busy={working} onPending={startPending} onError={onError} />
          ) : (
            <ImportTab busy={working} setBusy={setBusy} onCreated={onCreated} onError={onError} />
          )}
        </div>
        {dragOver && pending === null && (
          <div className="add-instance-drop" aria-hidden="true">
            <Upload size={28} />
            <div className="add-instance-drop-title">{t("addInstance.dropToImport")}</div>
            <div className="add-instance-muted">{t("addInstance.dropHint")}</div>
          </div>
        )}
        {pipeline.confirmingCancel && <CancelDownloadConfirm onKeep={pipeline.keepGoing} onCancel={cancelPending} />}
      </div>
    </FrameDialog>
  );
}
