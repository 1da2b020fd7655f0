// One search result. Its title opens the hit, as a press anywhere else on the row does; the
// optional quick-install button does not.
import { Check, Download, ExternalLink, Star } from "lucide-react";
import { useState, type MouseEvent } from "react";
import { useLocale, useT } from "../../i18n";
import { formatAge } from "./format_age";
import { formatCount } from "./format_count";
import { HitIcon } from "./hit_icon";
import { SourceBadge } from "./source_badge";
import { Spinner } from "./spinner";
import { hitKey, type BrowseHit } from "./types";
import "./browse.css";

export interface BrowseHitRowProps {
  hit: BrowseHit;
  installed?: boolean;
  featured?: boolean;
  showSource?: boolean;
  onOpen: () => void;
  /** Answering false (or failing) leaves the row unmarked; any other answer marks it installed. */
  onQuickInstall?: (hit: BrowseHit) => unknown;
  /** `external` when the quick action opens a page instead of downloading. */
  quickInstallMode?: "download" | "external";
  quickInstallTitle?: string;
}

export function BrowseHitRow({
  hit,
  installed = false,
  featured = false,
  showSource = false,
  onOpen,
  onQuickInstall,
  quickInstallMode = "download",
  quickInstallTitle,
}: BrowseHitRowProps) {
  const t = useT();
  const locale = useLocale();
  const key = hitKey(hit);
  // Kept per hit: a row drawn for another hit starts unmarked.
  const [quick, setQuick] = useState<{ key: string; busy: boolean; done: boolean }>({ key, busy: false, done: false });
  const own = quick.key === key ? quick : { key, busy: false, done: false };
  const shownInstalled = installed || own.done;

  const quickInstall = async (event: MouseEvent<HTMLButtonElement>) => {
    event.stopPropagation();
    if (!onQuickInstall || own.busy) return;
    setQuick({ key, busy: true, done: false });
    let done = false;
    try {
      done = (await onQuickInstall(hit)) !== false;
    } catch {
      done = false;
    }
    setQuick((current) => (current.key === key ? { key, busy: false, done } : current));
  };

  const age = formatAge(hit.date_modified, locale);
  const categories = (hit.categories ?? []).slice(0, 3);
  const quickLabel = quickInstallTitle ?? t("addContent.quickInstall");
  const QuickIcon = quickInstallMode === "external" ? ExternalLink : Download;

  return (
    <div className="hit-row pressable" onClick={onOpen}>
      <HitIcon url={hit.icon_url} size={44} />
      <div className="hit-row-main">
        <div className="hit-row-head">
          <button
            type="button"
            className="hit-row-title name-button"
            onClick={(event) => {
              event.stopPropagation();
              onOpen();
            }}
          >
            {hit.title}
          </button>
          {showSource && <SourceBadge source={hit.source} />}
          {hit.author && <span className="hit-row-author text-muted">{t("browse.byAuthor", { author: hit.author })}</span>}
          {shownInstalled && <span className="hit-mark hit-installed">{t("versionList.installed")}</span>}
          {featured && (
            <span className="hit-mark hit-featured">
              <Star size={11} aria-hidden="true" />
              {t("instances.featured")}
            </span>
          )}
        </div>
        {hit.description && <div className="hit-row-description text-muted">{hit.description}</div>}
        <div className="hit-row-meta text-muted">
          <span>{t("addContent.downloads", { count: hit.downloads ?? 0, shown: formatCount(hit.downloads ?? 0, locale) })}</span>
          {age !== "" && <span className="hit-row-age">{`· ${age}`}</span>}
          {categories.map((category) => (
            <span key={category} className="hit-chip">
              {category}
            </span>
          ))}
        </div>
      </div>
      <span className="hit-row-details text-accent">{t("browse.details")}</span>
      {onQuickInstall &&
        (shownInstalled ? (
          <span className="hit-quick done text-accent">
            <Check size={16} aria-hidden="true" />
          </span>
        ) : (
          <button type="button" className="icon-btn hit-quick" title={quickLabel} aria-label={quickLabel} onClick={quickInstall}>
            {own.busy ? <Spinner size={16} /> : <QuickIcon size={16} aria-hidden="true" />}
          </button>
        ))}
    </div>
  );
}
