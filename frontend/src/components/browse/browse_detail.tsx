// The frame of a project's detail page: header with icon, title, badge, link and actions, an
// error box, then the body or the versions pane.
import { ExternalLink } from "lucide-react";
import type { CSSProperties, ReactNode } from "react";
import { useT } from "../../i18n";
import { BackButton } from "../widgets";
import { PlainFailure } from "../plain_failure";
import { HitIcon } from "./hit_icon";
import type { BrowseHit } from "./types";
import "./browse.css";

export interface BrowseDetailProps {
  hit: BrowseHit;
  onBack?: () => void;
  /** The accent tokens of the source (see `sourceAccentStyle`). */
  accentStyle?: CSSProperties;
  badge?: ReactNode;
  subtitle?: ReactNode;
  onExternal?: () => void;
  externalTitle?: string;
  actions?: ReactNode;
  error?: string | null;
  /** Shows the versions pane in place of the body. */
  showVersions?: boolean;
  body?: ReactNode;
  versions?: ReactNode;
  /** Off inside another layout: a smaller icon and the actions in a row. */
  padded?: boolean;
}

export function BrowseDetail({
  hit,
  onBack,
  accentStyle,
  badge,
  subtitle,
  onExternal,
  externalTitle,
  actions,
  error,
  showVersions = false,
  body,
  versions,
  padded = true,
}: BrowseDetailProps) {
  const t = useT();
  return (
    <div className={padded ? "browse-detail padded" : "browse-detail"} style={accentStyle}>
      <div className="browse-detail-head">
        {onBack && <BackButton onClick={onBack} title={t("common.back")} />}
        <HitIcon url={hit.icon_url} size={padded ? 64 : 48} />
        <div className="browse-detail-heading">
          <div className="browse-detail-title-row">
            <h2 className="browse-detail-title font-mc">{hit.title}</h2>
            {badge}
            {onExternal && (
              <button
                type="button"
                className="icon-btn"
                title={externalTitle}
                aria-label={externalTitle}
                onClick={onExternal}
              >
                <ExternalLink size={15} aria-hidden="true" />
              </button>
            )}
          </div>
          {subtitle && <div className="browse-detail-subtitle text-muted">{subtitle}</div>}
        </div>
        {actions && <div className="browse-detail-actions">{actions}</div>}
      </div>
      {error && (
        <div className="browse-error" role="alert">
          <PlainFailure text={error} />
        </div>
      )}
      <div key={showVersions ? "versions" : "body"} className={`browse-detail-pane ${showVersions ? "swap-in" : "swap-in-back"}`}>
        {showVersions ? versions : body}
      </div>
    </div>
  );
}
