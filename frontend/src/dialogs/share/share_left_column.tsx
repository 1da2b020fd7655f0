// The share dialog's left column: publishing a new share, or the live or unfinished share with its
// link, actions and facts.
import { ChevronDown, Copy, ExternalLink, Link2, RefreshCw, Save } from "lucide-react";
import type { ReactNode } from "react";
import * as api from "../../api";
import type { PackShare, PublishProgress } from "../../api/commands.generated";
import { toast } from "../../components/toasts";
import { Collapsible, Field, inputClass } from "../../components/widgets";
import { useLocale, useT } from "../../i18n";
import { shareTexts } from "../../i18n/fixed_texts";
import { HostIcon, HostSwitch, type GitHostId } from "./host_switch";
import { PublishProgressBox } from "./publish_progress_box";
import { dateTimeText, gitHost, isLive } from "./share_dialog_rules";

export interface ShareLeftColumnProps {
  instanceName: string;
  share: PackShare | null;
  host: GitHostId;
  link: string;
  pending: boolean;
  publishing: boolean;
  syncing: boolean;
  progress: PublishProgress | null;
  advancedOpen: boolean;
  onHost: (host: GitHostId) => void;
  onAdvanced: (open: boolean) => void;
  onPublish: () => void;
  onCancelPublish: () => void;
  onSync: () => void;
  onSaveFile: () => void;
  onRelink: () => void;
  onChangeToken: () => void;
  onDisconnect: () => void;
}

function AdvancedBox({ open, onOpen, children }: { open: boolean; onOpen: (open: boolean) => void; children: ReactNode }) {
  const t = useT();
  return (
    <div className="share-advanced">
      <button type="button" className="share-advanced-head" aria-expanded={open} onClick={() => onOpen(!open)}>
        <span>{t("share.advanced")}</span>
        <ChevronDown size={14} aria-hidden="true" className={open ? "share-chevron open" : "share-chevron"} />
      </button>
      <Collapsible open={open}>
        <div className="share-advanced-body">{children}</div>
      </Collapsible>
    </div>
  );
}

const openAddress = (url: string) => {
  if (url !== "") void api.openExternal(url).catch(() => undefined);
};

export function ShareLeftColumn(props: ShareLeftColumnProps) {
  const { share, link, publishing, syncing } = props;
  const t = useT();
  const locale = useLocale();
  const progressBox = <PublishProgressBox progress={props.progress} onCancel={props.onCancelPublish} />;

  if (share === null) {
    return (
      <div className="share-left">
        <h3 className="share-title">{t("share.readyTitle", { name: props.instanceName })}</h3>
        <p className="muted">{t("share.readyBody")}</p>
        <Field label={t("share.publishTo")}>
          <HostSwitch value={props.host} onChange={props.onHost} />
        </Field>
        {publishing ? (
          progressBox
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
        <button type="button" className="btn btn-ghost btn-sm" disabled={publishing} onClick={props.onChangeToken}>
          {t("share.changeAccount")}
        </button>
      </div>
    );
  }

  const live = isLive(share);
  const host = gitHost(share.provider);
  const copyLink = () => {
    if (link === "") return;
    void api.copyText(link);
    toast(t("share.linkCopied"), "success");
  };
  return (
    <div className="share-left">
      {live ? (
        <>
          <h3 className="share-title share-live-title">{t("share.liveTitle")}</h3>
          <div className="share-repo">
            <HostIcon host={host.id} />
            <span>{host.label}</span>
            <button type="button" className="share-repo-link" onClick={() => openAddress(share.repo_url)}>
              {`${share.repo_owner}/${share.repo_name}`}
            </button>
          </div>
          <Field label={t("share.shareLinkLabel")}>
            <div className="share-dialog-link">
              <input
                type="text"
                readOnly
                className={inputClass}
                aria-label={t("share.shareLinkLabel")}
                value={link}
                onFocus={(event) => event.currentTarget.select()}
              />
              <button type="button" className="icon-btn" title={t("share.copy")} aria-label={t("share.copy")} onClick={copyLink}>
                <Copy size={14} aria-hidden="true" />
              </button>
            </div>
          </Field>
          {props.pending && <p className="share-pending-note">{t("share.pendingChanges")}</p>}
        </>
      ) : (
        <>
          <h3 className="share-title">{t("share.incompleteTitle")}</h3>
          <p className="muted">{t("share.incompleteBanner")}</p>
        </>
      )}
      {publishing ? (
        progressBox
      ) : (
        <button type="button" className="btn vizad-btn share-primary" onClick={props.onPublish}>
          {live ? t("share.publishUpdate") : t("share.finishPublishing")}
        </button>
      )}
      {live && (
        <>
          <div className="share-row">
            <button type="button" className="btn btn-secondary btn-sm" disabled={syncing || publishing} onClick={props.onSync}>
              <RefreshCw size={14} aria-hidden="true" />
              {t("share.syncFromShared")}
            </button>
            <button type="button" className="btn btn-secondary btn-sm" onClick={props.onSaveFile}>
              <Save size={14} aria-hidden="true" />
              {t("share.saveFile")}
            </button>
          </div>
          <dl className="share-facts">
            <dt className="muted">{t("share.lastPublished")}</dt>
            <dd>{dateTimeText(share.last_published, shareTexts.none, locale)}</dd>
            <dt className="muted">{t("share.version")}</dt>
            <dd>{share.published_version ?? shareTexts.none}</dd>
          </dl>
          <AdvancedBox open={props.advancedOpen} onOpen={props.onAdvanced}>
            <button type="button" className="btn btn-secondary btn-sm" onClick={() => openAddress(share.repo_url)}>
              <ExternalLink size={14} aria-hidden="true" />
              {t("share.openRepo")}
            </button>
            <button
              type="button"
              className="btn btn-secondary btn-sm"
              onClick={() => {
                void api.copyText(share.pack_url);
                toast(t("share.packUrlCopied"), "success");
              }}
            >
              <Copy size={14} aria-hidden="true" />
              {t("share.copyPackUrl")}
            </button>
          </AdvancedBox>
        </>
      )}
      <span className="share-gap" />
      <button type="button" className="btn btn-ghost btn-sm text-danger" disabled={publishing || syncing} onClick={props.onDisconnect}>
        {t("share.disconnect")}
      </button>
    </div>
  );
}
