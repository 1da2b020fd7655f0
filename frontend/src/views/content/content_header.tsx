// The screen's title line and its buttons: lock, update, add, export, folder, refresh.
import { Download, FolderOpen, Loader2, Lock, LockOpen, Plus, RefreshCw, Share2, Upload } from "lucide-react";
import { useT } from "../../i18n";

export interface ContentHeaderProps {
  embedded: boolean;
  /** Null before the first answer. */
  count: number | null;
  locked: boolean;
  shared: boolean;
  sharedInstall: boolean;
  loading: boolean;
  updating: boolean;
  canUpdate: boolean;
  onLock: () => void;
  onUpdateAll: () => void;
  onAdd: () => void;
  onExport: () => void;
  onFolder: () => void;
  onRefresh: () => void;
}

function lockTitleKey(locked: boolean, sharedInstall: boolean): string {
  if (!locked) return "mods.lockedTitle";
  return sharedInstall ? "mods.forkTitle" : "mods.unlockTitle";
}

export function ContentHeader(props: ContentHeaderProps) {
  const { embedded, count, locked, shared, sharedInstall, loading, updating } = props;
  const t = useT();
  return (
    <header className="content-head">
      {!embedded && (
        <div className="content-head-title">
          <h1 className="content-title">{t("mods.title")}</h1>
          <span className="content-subtitle text-muted">
            {count === null ? t("common.loading") : t("mods.installed", { count })}
            {!locked && !shared && <span className="content-unlocked"> {t("mods.unlocked")}</span>}
          </span>
        </div>
      )}
      <div className="content-head-actions">
        {shared ? (
          <span className="content-shared-badge" title={t("mods.sharedPackHint")}>
            <Share2 size={14} aria-hidden="true" />
            {t("mods.sharedPack")}
          </span>
        ) : (
          <button
            type="button"
            className={locked ? "btn btn-sm btn-secondary" : "btn btn-sm btn-secondary content-lock-open"}
            title={t(lockTitleKey(locked, sharedInstall))}
            onClick={props.onLock}
          >
            {locked ? <Lock size={14} aria-hidden="true" /> : <LockOpen size={14} aria-hidden="true" />}
            {t(locked ? "mods.locked" : "mods.unlockedBtn")}
          </button>
        )}
        <button
          type="button"
          className="btn btn-sm btn-secondary"
          title={t("mods.updateAllTitle")}
          disabled={updating || !props.canUpdate}
          onClick={props.onUpdateAll}
        >
          {updating ? <Loader2 size={14} className="spin" aria-hidden="true" /> : <Download size={14} aria-hidden="true" />}
          {t("mods.updateAll")}
        </button>
        <button type="button" className="btn btn-sm btn-primary" onClick={props.onAdd}>
          <Plus size={14} aria-hidden="true" />
          {t("mods.addContent")}
        </button>
        <button
          type="button"
          className="btn btn-sm btn-secondary"
          title={t("exportContent.title")}
          disabled={count === null || count === 0}
          onClick={props.onExport}
        >
          <Upload size={14} aria-hidden="true" />
          {t("exportContent.export")}
        </button>
        <button type="button" className="btn btn-sm btn-secondary" title={t("mods.openFolderTitle")} onClick={props.onFolder}>
          <FolderOpen size={14} aria-hidden="true" />
          {t("mods.folder")}
        </button>
        <button type="button" className="icon-btn" title={t("common.refresh")} aria-label={t("common.refresh")} onClick={props.onRefresh}>
          <RefreshCw size={15} className={loading ? "spin" : undefined} aria-hidden="true" />
        </button>
      </div>
    </header>
  );
}
