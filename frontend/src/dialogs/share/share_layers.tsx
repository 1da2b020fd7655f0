// The layers over the share dialog: the warning about embedded files before a publish, and the
// questions before a sync, a disconnect and a relink.
import { useT } from "../../i18n";
import { ConfirmLayer } from "../pack_export/confirm_layer";
import { RelinkDialog } from "./relink_dialog";
import type { ShareDialogModel } from "./use_share_dialog";

export function ShareLayers({ model }: { model: ShareDialogModel }) {
  const t = useT();
  return (
    <>
      {model.embedded !== null && (
        <ConfirmLayer
          title={t("share.embeddedTitle")}
          body={t("share.embeddedBody")}
          items={model.embedded}
          keepLabel={t("share.cancel")}
          confirmLabel={t("share.publishAnyway")}
          onKeep={model.dismissEmbedded}
          onConfirm={() => model.publish(true)}
        />
      )}
      {model.overlay === "sync" && (
        <ConfirmLayer
          title={t("share.syncTitle")}
          body={t("share.syncBody")}
          keepLabel={t("share.cancel")}
          confirmLabel={t("share.syncFromShared")}
          onKeep={() => model.setOverlay(null)}
          onConfirm={model.sync}
        />
      )}
      {model.overlay === "disconnect" && (
        <ConfirmLayer
          title={t("share.disconnectTitle")}
          body={t("share.disconnectBody")}
          keepLabel={t("share.cancel")}
          confirmLabel={t("share.disconnect")}
          onKeep={() => model.setOverlay(null)}
          onConfirm={model.disconnect}
        />
      )}
      {model.overlay === "relink" && (
        <RelinkDialog
          address={model.relinkAddress}
          linking={model.relinking}
          onAddress={model.setRelinkAddress}
          onCancel={() => model.setOverlay(null)}
          onLink={model.relink}
        />
      )}
    </>
  );
}
