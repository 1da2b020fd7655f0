// A shared pack opened through a link or a share file, offered for install in place of the tabs.
import { Copy, Loader2, Package } from "lucide-react";
import { copyText } from "../../api";
import { useLocale, useT } from "../../i18n";
import { useCopiedFlag } from "../use_copied_flag";
import { memoryChip, sharedPackTitle, type SharedPack } from "./add_instance_rules";

export interface SharedPackOfferProps {
  share: SharedPack;
  busy: boolean;
  onInstall: () => void;
  onCancel: () => void;
}

export function SharedPackOffer({ share, busy, onInstall, onCancel }: SharedPackOfferProps) {
  const t = useT();
  const { copied, showCopied } = useCopiedFlag();
  const locale = useLocale();
  const memory = memoryChip(share, locale);
  const jvmArgs = (share.jvm_args ?? []).join(" ");

  return (
    <div className="add-instance-tab shared-pack">
      <span className="add-instance-chip accent">{t("addInstance.share.badge")}</span>
      <div className="shared-pack-head">
        {share.icon ? (
          <img className="shared-pack-icon" src={share.icon} alt="" />
        ) : (
          <Package className="shared-pack-icon" size={40} aria-hidden="true" />
        )}
        <div>
          <div className="shared-pack-title">{sharedPackTitle(share) ?? t("addInstance.modpackFallback")}</div>
          <div className="add-instance-muted">{t("addInstance.share.subtitle")}</div>
          {share.shared_by && <div className="add-instance-muted">{t("addInstance.share.sharedBy", { user: share.shared_by })}</div>}
        </div>
      </div>
      {share.description && <p className="add-instance-text">{share.description}</p>}
      <div className="shared-pack-chips">
        <span className="add-instance-chip">packwiz</span>
        {share.unsup === true && <span className="add-instance-chip warning">{t("addInstance.share.unsup")}</span>}
        {memory && <span className="add-instance-chip">{memory}</span>}
      </div>
      {jvmArgs !== "" && (
        <div className="field">
          <div className="field-label">{t("addInstance.share.jvmArgs")}</div>
          <code className="shared-pack-code">{jvmArgs}</code>
        </div>
      )}
      <div className="add-instance-row">
        <code className="shared-pack-code">{share.pack_url}</code>
        <button
          type="button"
          className="btn btn-secondary btn-sm"
          title={t("addInstance.share.copyUrl")}
          onClick={() => {
            void copyText(share.pack_url);
            showCopied();
          }}
        >
          <Copy size={14} aria-hidden="true" />
          {copied ? t("addInstance.share.copied") : t("addInstance.share.copy")}
        </button>
      </div>
      <div className="add-instance-actions">
        <button type="button" className="btn btn-secondary" disabled={busy} onClick={onCancel}>
          {t("common.cancel")}
        </button>
        <button type="button" className="btn vizad-btn" disabled={busy} onClick={onInstall}>
          {busy && <Loader2 size={14} className="spin" aria-hidden="true" />}
          {t("addInstance.share.install")}
        </button>
      </div>
    </div>
  );
}

/** The pending pack that the offer's Install makes, with the share's branding. */
export function sharedPendingPack(share: SharedPack) {
  return {
    kind: "packwiz" as const,
    url: share.pack_url,
    name: share.name ?? "",
    unsup: share.unsup === true,
    publicKey: share.signing_key ?? null,
    branding: {
      icon: share.icon ?? null,
      banner: share.banner ?? null,
      description: share.description ?? null,
      newsUrl: share.news_url ?? null,
      playercountUrl: share.playercount_url ?? null,
      minMemoryMb: share.min_memory_mb ?? null,
      maxMemoryMb: share.max_memory_mb ?? null,
      jvmArgs: share.jvm_args ?? null,
      sharedBy: share.shared_by ?? null,
    },
  };
}
