// The sharing and details cards of the play view. Every answer is tied to the instance it was
// asked for and dropped when another is shown meanwhile.
import { Copy, ExternalLink, Info, Share2 } from "lucide-react";
import { useEffect, useState } from "react";
import * as api from "../../api";
import type { Instance, ModpackStatus } from "../../api/types";
import { buildSettings } from "../../build_settings";
import { toast } from "../../components/toasts";
import { inputClass } from "../../components/widgets";
import { useT } from "../../i18n";

/** An answer of `ask` for the current key, or `initial` until it comes (and after a failure). */
export function useAnswer<T>(key: string | null, ask: (() => Promise<T>) | null, initial: T): T {
  const [answer, setAnswer] = useState<{ key: string | null; value: T }>({ key: null, value: initial });
  // Asked again only when the key changes: the key names everything the question depends on.
  useEffect(() => {
    if (key === null || !ask) return;
    let current = true;
    ask().then(
      (value) => {
        if (current) setAnswer({ key, value });
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [key]);
  return answer.key === key ? answer.value : initial;
}

export function ShareCard({ instance, pending, onOpen }: { instance: Instance; pending: boolean; onOpen?: () => void }) {
  const t = useT();
  const shared = instance.share != null;
  const link = useAnswer(
    shared ? `${instance.id}\n${JSON.stringify(instance.share)}` : null,
    () => api.shareLink(instance.id).then((value) => (typeof value === "string" ? value : "")),
    "",
  );
  const copy = () => {
    if (link === "") return;
    void api.copyText(link).then(() => toast(t("share.linkCopied"), "success"), () => undefined);
  };

  return (
    <section className="card play-card share-card">
      <div className="play-card-head">
        <h2 className="play-card-title">
          <Share2 size={14} aria-hidden />
          {t("share.cardTitle")}
        </h2>
      </div>
      {shared ? (
        <>
          <div className="share-live">
            <span>{t("share.liveTitle")}</span>
            {pending && <span className="share-pending">{t("share.cardPending")}</span>}
          </div>
          <div className="share-link-row">
            <input
              className={`${inputClass} font-mono`}
              readOnly
              value={link}
              aria-label={t("share.shareLinkLabel")}
              onFocus={(event) => event.currentTarget.select()}
            />
            <button type="button" className="icon-btn" title={t("share.copy")} aria-label={t("share.copy")} onClick={copy}>
              <Copy size={14} aria-hidden />
            </button>
          </div>
          {onOpen && (
            <button type="button" className="btn btn-secondary btn-sm" onClick={onOpen}>
              {t("share.cardManage")}
            </button>
          )}
        </>
      ) : (
        <>
          <p className="text-muted">{t("share.cardEmpty")}</p>
          {onOpen && (
            <button type="button" className="btn vizad-btn btn-sm" onClick={onOpen}>
              {t("share.cardShareCta")}
            </button>
          )}
        </>
      )}
    </section>
  );
}

/** The pack's page on its platform's web site; none for other packs or without a project id. */
export function modpackPage(instance: Instance): string | null {
  const pack = instance.pack;
  if (pack?.kind === "modrinth" && pack.project_id) return `${buildSettings.modrinthSite}/modpack/${pack.project_id}`;
  if (pack?.kind === "curseforge" && pack.project_id) return `${buildSettings.curseforgeSite}/projects/${pack.project_id}`;
  return null;
}

export function DetailsCard({ instance, modStatus }: { instance: Instance; modStatus: ModpackStatus | null }) {
  const t = useT();
  const inShell = api.isDesktopShell();
  const mods = useAnswer(inShell ? instance.id : null, () => api.listMods(instance.id).then((mods) => String(mods.length)), "…");
  const pack = instance.pack;
  if (!pack || pack.kind === "none") return null;
  const page = modpackPage(instance);
  const projectId = pack.kind === "modrinth" || pack.kind === "curseforge" ? pack.project_id : "";

  return (
    <section className="card play-card details-card">
      <div className="play-card-head">
        <h2 className="play-card-title">
          <Info size={14} aria-hidden />
          {t("instanceSettings.details.title")}
        </h2>
      </div>
      <dl className="details-rows">
        <dt>{t("play.mods")}</dt>
        <dd>{mods}</dd>
        {modStatus?.installed_version && (
          <>
            <dt>{t("play.packVersion")}</dt>
            <dd>{modStatus.installed_version}</dd>
          </>
        )}
        {projectId && (
          <>
            <dt>{t(pack.kind === "modrinth" ? "play.modrinthId" : "play.curseforgeId")}</dt>
            <dd className="font-mono">{projectId}</dd>
          </>
        )}
      </dl>
      {page && (
        <button type="button" className="btn btn-secondary btn-sm" onClick={() => void api.openExternal(page).catch(() => undefined)}>
          <ExternalLink size={14} aria-hidden />
          {t("play.viewModpackPage")}
        </button>
      )}
    </section>
  );
}
