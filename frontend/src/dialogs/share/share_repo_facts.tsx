// The live share's repository facts: size, files, visibility, last push, stars and forks, with
// their refresh, a spinner while they load and a note when they could not be read.
import { Loader2, RefreshCw } from "lucide-react";
import { formatSize } from "../../components/pack_contents";
import { useLocale, useT } from "../../i18n";
import { shareTexts } from "../../i18n/fixed_texts";
import { dateTimeText } from "./share_dialog_rules";
import type { RepoFacts } from "./share_dialog_state";

function FactTiles({ facts }: { facts: RepoFacts }) {
  const t = useT();
  const locale = useLocale();
  const tiles: [string, string][] = [
    [t("share.repoSize"), formatSize(facts.size_kb * 1024, locale)],
    [t("share.repoFiles"), String(facts.file_count)],
    [t("share.repoVisibility"), facts.private ? t("share.private") : t("share.public")],
    [t("share.repoPushed"), dateTimeText(facts.pushed_at, shareTexts.none, locale)],
    [t("share.repoStars"), String(facts.stargazers)],
    [t("share.repoForks"), String(facts.forks)],
  ];
  return (
    <div className="share-tiles">
      {tiles.map(([label, value]) => (
        <div key={label} className="share-tile">
          <span className="share-tile-label muted">{label}</span>
          <span className="share-tile-value">{value}</span>
        </div>
      ))}
    </div>
  );
}

export interface RepoFactsBlockProps {
  facts: RepoFacts | null;
  factsFailed: boolean;
  loadingFacts: boolean;
  onRefresh: () => void;
}

export function RepoFactsBlock({ facts, factsFailed, loadingFacts, onRefresh }: RepoFactsBlockProps) {
  const t = useT();
  return (
    <section className="share-block">
      <div className="share-block-head">
        <h3 className="share-block-title">{t("share.repoInfoTitle")}</h3>
        <button
          type="button"
          className="icon-btn"
          title={t("share.refresh")}
          aria-label={t("share.refresh")}
          disabled={loadingFacts}
          onClick={onRefresh}
        >
          <RefreshCw size={14} aria-hidden="true" className={loadingFacts ? "spin" : undefined} />
        </button>
      </div>
      {facts !== null ? (
        <FactTiles facts={facts} />
      ) : loadingFacts ? (
        <div className="share-loading">
          <Loader2 size={18} className="spin" aria-hidden="true" />
        </div>
      ) : (
        factsFailed && <p className="muted">{t("share.repoInfoError")}</p>
      )}
    </section>
  );
}
