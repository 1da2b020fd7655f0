// The one place new instances come from: an empty instance (Custom), a packwiz pack, other
// launchers' instances (Import), a dropped pack archive, or a shared pack offered by a link.
import { Upload, X } from "lucide-react";
import { useEffect, useId, useRef, useState, type CSSProperties, type DragEvent } from "react";
import * as api from "../../api";
import type { Instance } from "../../api/types";
import { FrameDialog } from "../../components/frame_dialog";
import { dismissToast, progressToast } from "../../components/toasts";
import { SegmentedControl, useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../root/texts";
import { firstPackFile, isSharedPack, packBaseName } from "./add_instance_rules";
import { CustomTab } from "./custom_tab";
import { ImportTab } from "./import_tab";
import { finishPendingPack, type ManualFile, type PendingPack } from "./pending_pack";
import { PackwizTab } from "./packwiz_tab";
import { SharedPackOffer, sharedPendingPack } from "./shared_pack_offer";
import "./add_instance.css";

/** The tabs this dialog offers; the platforms' modpack browser adds its own later. */
export type AddInstanceTab = "custom" | "packwiz" | "import";

const tabOrder: readonly AddInstanceTab[] = ["custom", "packwiz", "import"];

/** Each tab's accent shades 300 to 700; Custom keeps the theme's. */
const tabAccents: Partial<Record<AddInstanceTab, string[]>> = {
  packwiz: ["#f9a8d4", "#f472b6", "#ec4899", "#db2777", "#be185d"],
  import: ["#93c5fd", "#60a5fa", "#3b82f6", "#2563eb", "#1d4ed8"],
};

function accentStyle(tab: AddInstanceTab): CSSProperties | undefined {
  const shades = tabAccents[tab];
  if (!shades) return undefined;
  return Object.fromEntries(shades.map((shade, index) => [`--color-vizad-${300 + index * 100}`, shade])) as CSSProperties;
}

export interface AddInstanceDialogProps {
  /** A new-pack install started from here is running. */
  installing: boolean;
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
}

interface Detected {
  kind?: unknown;
  source?: unknown;
  unsup?: unknown;
}

export function AddInstanceDialog(props: AddInstanceDialogProps) {
  const { installing, importOnly, initialImportFile, onCreated, onError } = props;
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(props.onClose);
  const [tab, setTab] = useState<AddInstanceTab>(importOnly ? "import" : (props.initialTab ?? "custom"));
  const [busy, setBusy] = useState(false);
  const [dragOver, setDragOver] = useState(false);
  const [pending, setPending] = useState<PendingPack | null>(null);
  const [confirmCancel, setConfirmCancel] = useState(false);
  const [shareDismissed, setShareDismissed] = useState(false);
  const generation = useRef(0);
  // Read by handlers that outlive a render (detection, the drop).
  const pendingNow = useRef<PendingPack | null>(null);
  pendingNow.current = pending;

  const share = isSharedPack(props.initialPackwiz) && !shareDismissed ? props.initialPackwiz : null;

  const startPending = (pack: PendingPack) => {
    const ticket = ++generation.current;
    setPending(pack);
    pendingNow.current = pack;
    if (pack.kind === "packwiz") setBusy(true);
    const current = () => ticket === generation.current;
    void finishPendingPack(pack, [], {
      onInstallModpack: props.onInstallModpack,
      onInstallModpackFile: props.onInstallModpackFile,
      onCreated: (instance) => current() && onCreated(instance),
      onError: (text) => current() && onError(text),
    }).finally(() => {
      if (!current()) return;
      setPending(null);
      pendingNow.current = null;
      setBusy(false);
    });
  };

  const detect = async (file: File | string) => {
    if (pendingNow.current) return;
    const fileName = typeof file === "string" ? (file.replace(/\\/g, "/").split("/").pop() ?? file) : file.name;
    const toastKey = `detect:${fileName}`;
    progressToast(toastKey, t("addInstance.detectingPack"), null);
    try {
      const path = typeof file === "string" ? file : await api.writeTempPack(file.name, await file.arrayBuffer());
      const found = ((await api.detectPackFile(path)) ?? {}) as Detected;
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
    if (pendingNow.current) return;
    const files = [...(event.dataTransfer?.files ?? [])];
    const pack = firstPackFile(files);
    if (pack) void detect(pack);
    else if (files.length > 0) onError(t("addInstance.dropUnsupported"));
  };

  const cancelPending = () => {
    generation.current++;
    api.cancelOp("__preflight__").catch(() => undefined);
    setPending(null);
    setConfirmCancel(false);
    close();
  };

  // Escape and the backdrop: the open question first, then the running pack, then closing.
  const dismiss = () => {
    if (confirmCancel) setConfirmCancel(false);
    else if (pending) setConfirmCancel(true);
    else close();
  };
  const askClose = () => (pending ? setConfirmCancel(true) : close());

  const changeTab = (next: AddInstanceTab) => {
    // Leaving a pack on its way: its late answer is dropped.
    if (pending) {
      generation.current++;
      setPending(null);
      setBusy(false);
    }
    setTab(next);
  };

  const working = busy || installing;
  const showTabs = !importOnly && share === null;

  return (
    <FrameDialog closing={closing} onDismiss={dismiss} labelledBy={titleId} width={640}>
      <div
        className="add-instance"
        style={importOnly ? undefined : accentStyle(tab)}
        onDragOver={(event) => {
          event.preventDefault();
          if (!pendingNow.current) setDragOver(true);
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
        <div className="dialog-body">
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
        {confirmCancel && (
          <div className="add-instance-confirm" role="alertdialog" aria-label={t("addInstance.cancelDownload.title")}>
            <div className="add-instance-confirm-card">
              <div className="shared-pack-title">{t("addInstance.cancelDownload.title")}</div>
              <p className="add-instance-text">{t("addInstance.cancelDownload.body")}</p>
              <div className="add-instance-actions">
                <button type="button" className="btn btn-secondary" onClick={() => setConfirmCancel(false)}>
                  {t("addInstance.cancelDownload.keep")}
                </button>
                <button type="button" className="btn btn-danger" onClick={cancelPending}>
                  {t("addInstance.cancelDownload.confirm")}
                </button>
              </div>
            </div>
          </div>
        )}
      </div>
    </FrameDialog>
  );
}
