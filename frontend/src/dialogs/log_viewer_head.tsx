// The log viewer's head: its title with the live badge, the search with its match count, the logs
// folder, copy, upload and close; and the note that a long log is shown from a later start.
import { Check, Copy, ExternalLink, FolderOpen, Loader2, Search, Upload, X } from "lucide-react";
import * as api from "../api";
import { buildSettings } from "../build_settings";
import { useLocale, useT } from "../i18n";

const ignore = () => undefined;

export interface LogViewerHeadProps {
  titleId: string;
  live: boolean;
  search: string;
  onSearch: (search: string) => void;
  /** The lines that match the search; null without a search. */
  matches: number | null;
  copied: boolean;
  onOpenFolder: () => void;
  onCopy: () => void;
  uploading: boolean;
  onUpload: () => void;
  onClose: () => void;
}

export function LogViewerHead({ titleId, live, search, onSearch, matches, copied, onOpenFolder, onCopy, uploading, onUpload, onClose }: LogViewerHeadProps) {
  const t = useT();
  return (
    <div className="dialog-head">
      <h2 id={titleId} className="dialog-title">
        {live ? t("logViewer.liveLogs") : t("logViewer.lastSessionLog")}
        {live && <span className="log-viewer-live pulse">{t("logViewer.liveBadge")}</span>}
      </h2>
      <label className="log-viewer-search">
        <Search size={14} aria-hidden="true" />
        <input
          type="search"
          value={search}
          placeholder={t("logViewer.searchPlaceholder")}
          aria-label={t("logViewer.searchPlaceholder")}
          spellCheck={false}
          onChange={(event) => onSearch(event.target.value)}
        />
        {matches !== null && <span className="log-viewer-matches">{t("logViewer.matches", { count: matches })}</span>}
      </label>
      <button type="button" className="btn btn-sm btn-secondary" title={t("logViewer.openFolder")} onClick={onOpenFolder}>
        <FolderOpen size={14} aria-hidden="true" />
        {t("mods.folder")}
      </button>
      <button type="button" className="btn btn-sm btn-secondary" onClick={onCopy}>
        {copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
        {copied ? t("addInstance.share.copied") : t("addInstance.share.copy")}
      </button>
      <button type="button" className="btn btn-sm btn-secondary" disabled={uploading} onClick={onUpload}>
        {uploading ? <Loader2 size={14} className="spin" aria-hidden="true" /> : <Upload size={14} aria-hidden="true" />}
        {t("logViewer.uploadMclogs", { service: buildSettings.logPasteName })}
      </button>
      <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={onClose}>
        <X size={16} aria-hidden="true" />
      </button>
    </div>
  );
}

/** Every read leaves out the log up to `start`; `path` opens the whole file, when known. */
export function LeftOutNote({ start, path }: { start: number; path: string }) {
  const t = useT();
  const locale = useLocale();
  return (
    <div className="log-viewer-left-out" role="status">
      <span>{t("logViewer.leftOut", { size: api.formatBytes(start, locale) })}</span>
      {path !== "" && (
        <button type="button" className="btn btn-sm btn-secondary" onClick={() => void api.openFile(path).catch(ignore)}>
          <ExternalLink size={14} aria-hidden="true" />
          {t("logViewer.openWhole")}
        </button>
      )}
    </div>
  );
}
