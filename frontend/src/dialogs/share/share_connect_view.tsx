// Connecting a git host with a personal access token.
import { ExternalLink, Loader2 } from "lucide-react";
import * as api from "../../api";
import { TriStateBox } from "../../components/pack_contents";
import { Field, inputClass } from "../../components/widgets";
import { useT } from "../../i18n";
import { HostIcon, HostSwitch, type GitHostId } from "./host_switch";
import { gitHost } from "./share_dialog_rules";

export interface ShareConnectViewProps {
  host: GitHostId;
  /** The instance has no share yet, so the host can still be chosen. */
  canChooseHost: boolean;
  token: string;
  remember: boolean;
  connecting: boolean;
  onHost: (host: GitHostId) => void;
  onToken: (token: string) => void;
  onRemember: (remember: boolean) => void;
  onConnect: () => void;
}

export function ShareConnectView(props: ShareConnectViewProps) {
  const { host, token, remember, connecting } = props;
  const t = useT();
  const provider = gitHost(host);
  const vars = { provider: provider.label };
  const blocked = connecting || token.trim() === "";
  return (
    <div className="share-connect">
      <div className="share-connect-icon">
        <HostIcon host={host} size={28} />
      </div>
      <h3 className="share-title">{t("share.connectTitle", vars)}</h3>
      <p className="muted">{t("share.connectBody")}</p>
      {props.canChooseHost && (
        <Field label={t("share.publishTo")}>
          <HostSwitch value={host} onChange={props.onHost} />
        </Field>
      )}
      <button type="button" className="btn btn-secondary" onClick={() => void api.openExternal(provider.tokenPage).catch(() => undefined)}>
        <ExternalLink size={14} aria-hidden="true" />
        {t("share.createTokenFor", vars)}
      </button>
      <Field label={t("share.tokenLabel")} hint={t(provider.hintKey)}>
        <input
          type="password"
          className={inputClass}
          aria-label={t("share.tokenLabel")}
          placeholder={provider.placeholder}
          autoComplete="off"
          value={token}
          onChange={(event) => props.onToken(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter" && !blocked) props.onConnect();
          }}
        />
      </Field>
      <p className="share-note">{t("share.keySecurityNote", vars)}</p>
      <button type="button" className="share-check" role="checkbox" aria-checked={remember} onClick={() => props.onRemember(!remember)}>
        <TriStateBox state={remember ? "all" : "none"} />
        <span className="share-check-text">
          <span>{t("share.rememberKey")}</span>
          <span className="field-hint">{t("share.rememberKeyHint")}</span>
        </span>
      </button>
      <button type="button" className="btn vizad-btn" disabled={blocked} onClick={props.onConnect}>
        {connecting && <Loader2 size={14} className="spin" aria-hidden="true" />}
        {t("share.connect")}
      </button>
    </div>
  );
}
