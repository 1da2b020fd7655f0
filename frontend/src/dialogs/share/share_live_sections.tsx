// The sections of the share column that a live share adds: its repository and link at the top, and
// below the publish button the sync and save buttons, the publish facts and the advanced links.
import { Copy, ExternalLink, RefreshCw, Save } from "lucide-react";
import * as api from "../../api";
import type { PackShare } from "../../api/commands.generated";
import { toast } from "../../components/toasts";
import { Field, inputClass } from "../../components/widgets";
import { useLocale, useT } from "../../i18n";
import { shareTexts } from "../../i18n/fixed_texts";
import { AdvancedBox } from "./share_advanced_box";
import { HostIcon } from "./host_switch";
import { dateTimeText, gitHost } from "./share_dialog_rules";

const openAddress = (url: string) => {
  if (url !== "") void api.openExternal(url).catch(() => undefined);
};

export function LiveShareHead({ share, link, pending }: { share: PackShare; link: string; pending: boolean }) {
  const t = useT();
  const host = gitHost(share.provider);
  const copyLink = () => {
    if (link === "") return;
    void api.copyText(link);
    toast(t("share.linkCopied"), "success");
  };
  return (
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
      {pending && <p className="share-pending-note">{t("share.pendingChanges")}</p>}
    </>
  );
}

export interface LiveShareToolsProps {
  share: PackShare;
  publishing: boolean;
  syncing: boolean;
  advancedOpen: boolean;
  onAdvanced: (open: boolean) => void;
  onSync: () => void;
  onSaveFile: () => void;
}

export function LiveShareTools({ share, publishing, syncing, advancedOpen, onAdvanced, onSync, onSaveFile }: LiveShareToolsProps) {
  const t = useT();
  const locale = useLocale();
  return (
    <>
      <div className="share-row">
        <button type="button" className="btn btn-secondary btn-sm" disabled={syncing || publishing} onClick={onSync}>
          <RefreshCw size={14} aria-hidden="true" />
          {t("share.syncFromShared")}
        </button>
        <button type="button" className="btn btn-secondary btn-sm" onClick={onSaveFile}>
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
      <AdvancedBox open={advancedOpen} onOpen={onAdvanced}>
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
  );
}
