// The screen's title line and controls: scope, the starred filter, the folder and refresh.
import { FolderOpen, RefreshCw, Star } from "lucide-react";
import { SegmentedControl } from "../../components/widgets";
import { useT } from "../../i18n";
import type { ScreenshotScope } from "./screenshot_rules";

export interface ScreenshotsHeaderProps {
  embedded: boolean;
  /** Null before the first answer. */
  count: number | null;
  loading: boolean;
  scope: ScreenshotScope;
  starredOnly: boolean;
  onScope: (scope: ScreenshotScope) => void;
  onStarredOnly: (on: boolean) => void;
  onFolder: () => void;
  onRefresh: () => void;
}

export function ScreenshotsHeader(props: ScreenshotsHeaderProps) {
  const t = useT();
  const { embedded, count, loading, scope, starredOnly } = props;
  return (
    <header className="shots-head">
      {!embedded && (
        <div className="shots-head-title">
          <h1 className="shots-title">{t("screenshots.title")}</h1>
          <span className="shots-subtitle text-muted">{count === null ? t("common.loading") : t("screenshots.captured", { count })}</span>
        </div>
      )}
      <div className="shots-head-actions">
        <SegmentedControl
          size="sm"
          value={scope}
          onChange={props.onScope}
          options={[
            { id: "this", label: t("screenshots.thisInstance") },
            { id: "all", label: t("screenshots.all") },
          ]}
        />
        <button
          type="button"
          className={starredOnly ? "btn btn-sm btn-secondary active" : "btn btn-sm btn-secondary"}
          aria-pressed={starredOnly}
          title={t("screenshots.showStarred")}
          onClick={() => props.onStarredOnly(!starredOnly)}
        >
          <Star size={14} fill={starredOnly ? "currentColor" : "none"} aria-hidden="true" />
          {t("screenshots.starred")}
        </button>
        <button type="button" className="btn btn-sm btn-secondary" title={t("screenshots.openFolder")} onClick={props.onFolder}>
          <FolderOpen size={14} aria-hidden="true" />
          {t("mods.folder")}
        </button>
        <button
          type="button"
          className="btn btn-sm btn-secondary"
          title={t("common.refresh")}
          aria-label={t("common.refresh")}
          onClick={props.onRefresh}
        >
          <RefreshCw size={14} className={loading ? "spin" : undefined} aria-hidden="true" />
        </button>
      </div>
    </header>
  );
}
