// The share and publish dialog of one instance: connect a git host, choose the shared content,
// publish it, and look after the live share.
import { Loader2, X } from "lucide-react";
import { useId } from "react";
import { FrameDialog } from "../../components/frame_dialog";
import { SegmentedControl, useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { ShareConnectView } from "./share_connect_view";
import { ShareContentEditor } from "./share_content_editor";
import { ShareDetailsTab } from "./share_details_tab";
import { isLive } from "./share_dialog_rules";
import { ShareDiffTab } from "./share_diff_tab";
import { ShareLayers } from "./share_layers";
import { ShareLeftColumn } from "./share_left_column";
import { useShareDialog, type ShareDialogModel, type ShareInstance } from "./use_share_dialog";
import "./share.css";

export interface ShareDialogProps {
  instance: ShareInstance;
  /** The share changed: the caller reloads the instance list. */
  onChanged: () => void;
  onClose: () => void;
}

function RightColumn({ model, instanceId }: { model: ShareDialogModel; instanceId: string }) {
  const t = useT();
  const busy = model.publishing || model.syncing;
  const swap = model.forwards ? "swap-in" : "swap-in-back";
  return (
    <div className={`share-right${busy ? " busy" : ""}`} inert={busy}>
      {isLive(model.share) ? (
        <SegmentedControl
          size="sm"
          value={model.tab}
          onChange={model.chooseTab}
          options={[
            { id: "content", label: t("share.tabContent") },
            { id: "details", label: t("share.tabDetails") },
            { id: "diff", label: t("share.tabChanges") },
          ]}
        />
      ) : (
        <h3 className="share-block-title">{t("share.whatToShare")}</h3>
      )}
      {model.configsLooked ? (
        // Stays mounted on the other tabs, so that its selection survives them.
        <div className={model.tab === "content" ? swap : undefined} hidden={model.tab !== "content"}>
          <ShareContentEditor
            instanceId={instanceId}
            initial={model.initial}
            onChange={model.onEditorChange}
            onDirty={model.onEditorDirty}
          />
        </div>
      ) : (
        model.tab === "content" && (
          <div className="share-loading">
            <Loader2 size={18} className="spin" aria-hidden="true" />
          </div>
        )
      )}
      {model.tab === "details" && (
        <div key="details" className={swap}>
          <ShareDetailsTab
            facts={model.facts}
            factsFailed={model.factsFailed}
            loadingFacts={model.loadingFacts}
            params={model.params}
            savedParams={model.savedParams}
            saving={model.savingParams}
            onRefreshFacts={model.loadFacts}
            onParams={model.setParams}
            onSave={model.saveParams}
          />
        </div>
      )}
      {model.tab === "diff" && (
        <div key="diff" className={swap}>
          <ShareDiffTab diff={model.diff} loading={model.loadingDiff} failed={model.diffFailed} onRefresh={model.loadDiff} />
        </div>
      )}
    </div>
  );
}

/** The token check's spinner, the connect form, or the two columns of a connected host. */
function ShareBody({ model, instance }: { model: ShareDialogModel; instance: ShareInstance }) {
  if (model.token === "unknown") {
    return (
      <div className="share-loading share-loading-full">
        <Loader2 size={22} className="spin" aria-hidden="true" />
      </div>
    );
  }
  if (model.token === "no") {
    return (
      <ShareConnectView
        host={model.host}
        canChooseHost={model.share === null}
        token={model.tokenInput}
        remember={model.remember}
        connecting={model.connecting}
        onHost={model.setHost}
        onToken={model.setTokenInput}
        onRemember={model.setRemember}
        onConnect={model.connect}
      />
    );
  }
  return (
    <div className="share-main">
      <ShareLeftColumn
        instanceName={instance.name}
        share={model.share}
        host={model.host}
        link={model.link}
        pending={model.pending}
        publishing={model.publishing}
        syncing={model.syncing}
        progress={model.progress}
        advancedOpen={model.advancedOpen}
        onHost={model.setHost}
        onAdvanced={model.setAdvancedOpen}
        onPublish={() => model.publish(false)}
        onCancelPublish={model.cancelPublish}
        onSync={() => model.setOverlay("sync")}
        onSaveFile={model.saveFile}
        onRelink={() => model.setOverlay("relink")}
        onChangeToken={model.changeToken}
        onDisconnect={() => model.setOverlay("disconnect")}
      />
      <RightColumn model={model} instanceId={instance.id} />
    </div>
  );
}

export function ShareDialog({ instance, onChanged, onClose }: ShareDialogProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  const model = useShareDialog(instance, onChanged);
  const requestClose = () => {
    if (!model.publishing && !model.syncing) close();
  };

  return (
    <FrameDialog closing={closing} labelledBy={titleId} width={1000} onDismiss={requestClose}>
      <div className="share-dialog">
        <div className="dialog-head">
          <h2 id={titleId} className="dialog-title">
            {t("share.title")}
          </h2>
          <button
            type="button"
            className="icon-btn"
            aria-label={t("common.close")}
            disabled={model.publishing || model.syncing}
            onClick={requestClose}
          >
            <X size={16} aria-hidden="true" />
          </button>
        </div>
        <ShareBody model={model} instance={instance} />
      </div>
      <ShareLayers model={model} />
    </FrameDialog>
  );
}
