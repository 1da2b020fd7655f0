// The one place new instances come from: an empty instance (Custom), a modpack of a platform
// (Modrinth, CurseForge), a packwiz pack, other launchers' instances (Import), a dropped or
// uploaded pack archive, or a shared pack offered by a link. Every pack runs through the preflight.
import { useId, useState } from "react";
import type { PackwizShare } from "../../api/commands.generated";
import type { FeaturedPack, Instance, LauncherSettings } from "../../api/types";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { dialogSize, dialogWidth } from "./add_instance_rules";
import { AddInstanceHead, PackDropNote, SourceTabs } from "./add_instance_frame";
import { CancelDownloadConfirm } from "./cancel_download_confirm";
import type { ManualFile } from "./pending_pack";
import { PackStepView } from "./pack_step_view";
import { SourceTabBody } from "./source_tab_body";
import { accentStyle, type AddInstanceTab } from "./source_tabs";
import { usePackDrop } from "./use_pack_drop";
import { usePendingPack } from "./use_pending_pack";
import "./add_instance.css";
import "./preflight.css";

export type { AddInstanceTab } from "./source_tabs";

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
  initialPackwiz: PackwizShare | null;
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
  const { pending } = pipeline;

  const share = shareDismissed ? null : props.initialPackwiz;
  const startPending = pipeline.start;
  const { dragOver, dropTarget } = usePackDrop({ pipeline, importOnly, initialImportFile, setTab, onError });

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

  const working = busy || pipeline.busy || installing;
  const showTabs = !importOnly && share === null;
  const packTitle = (pending?.name ?? "") || t("addInstance.modpackFallback");
  const size = dialogSize(tab, showTabs, detailOpen, filtersOpen);

  const stepView =
    pending === null ? null : <PackStepView pipeline={pipeline} title={packTitle} busy={working} applySettings={props.applySettings} />;

  return (
    <FrameDialog closing={closing} onDismiss={onBackdrop} onEscape={onEscape} labelledBy={titleId} width={dialogWidth(size)}>
      <div className="add-instance" data-size={size} style={importOnly ? undefined : accentStyle(tab)} {...dropTarget}>
        <AddInstanceHead titleId={titleId} importOnly={importOnly} onClose={askClose} />
        {showTabs && <SourceTabs tab={tab} onChange={changeTab} />}
        {stepView !== null && <div className="dialog-body preflight-body">{stepView}</div>}
        {/* Hidden, not unmounted, while a pack is on its way: leaving it returns to the same place. */}
        <div className="dialog-body" hidden={stepView !== null}>
          <SourceTabBody
            tab={tab}
            share={pending === null ? share : null}
            busy={working}
            setBusy={setBusy}
            startPending={startPending}
            onDismissShare={() => {
              setShareDismissed(true);
              close();
            }}
            detailInstanceId={props.detailInstanceId}
            featured={props.featured}
            featuredEnabled={props.featuredEnabled}
            onCreated={onCreated}
            onError={onError}
            onOpenFeatured={props.onOpenFeatured}
            onEnableFeatured={props.onEnableFeatured}
            onFiltersOpenChange={setFiltersOpen}
            onDetailOpenChange={setDetailOpen}
          />
        </div>
        {dragOver && pending === null && <PackDropNote />}
        {pipeline.confirmingCancel && <CancelDownloadConfirm onKeep={pipeline.keepGoing} onCancel={cancelPending} />}
      </div>
    </FrameDialog>
  );
}
