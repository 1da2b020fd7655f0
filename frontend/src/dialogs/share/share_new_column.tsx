// The share column before anything was published: the host to publish to, "Share now" or the
// publish's progress, relinking an existing repository, and changing the account.
import { Link2 } from "lucide-react";
import type { ReactNode } from "react";
import { Field } from "../../components/widgets";
import { useT } from "../../i18n";
import { AdvancedBox } from "./share_advanced_box";
import { HostSwitch, type GitHostId } from "./host_switch";

export interface NewShareColumnProps {
  instanceName: string;
  host: GitHostId;
  publishing: boolean;
  /** Shown in place of "Share now" while publishing. */
  progressBox: ReactNode;
  advancedOpen: boolean;
  onHost: (host: GitHostId) => void;
  onAdvanced: (open: boolean) => void;
  onPublish: () => void;
  onRelink: () => void;
  onChangeToken: () => void;
}

export function NewShareColumn(props: NewShareColumnProps) {
  const t = useT();
  return (
    <div className="share-left">
      <h3 className="share-title">{t("share.readyTitle", { name: props.instanceName })}</h3>
      <p className="muted">{t("share.readyBody")}</p>
      <Field label={t("share.publishTo")}>
        <HostSwitch value={props.host} onChange={props.onHost} />
      </Field>
      {props.publishing ? (
        props.progressBox
      ) : (
        <button type="button" className="btn vizad-btn share-primary" onClick={props.onPublish}>
          {t("share.shareNow")}
        </button>
      )}
      <AdvancedBox open={props.advancedOpen} onOpen={props.onAdvanced}>
        <button type="button" className="btn btn-secondary btn-sm" onClick={props.onRelink}>
          <Link2 size={14} aria-hidden="true" />
          {t("share.relink")}
        </button>
        <p className="field-hint">{t("share.relinkHint")}</p>
      </AdvancedBox>
      <span className="share-gap" />
      <button type="button" className="btn btn-ghost btn-sm" disabled={props.publishing} onClick={props.onChangeToken}>
        {t("share.changeAccount")}
      </button>
    </div>
  );
}
