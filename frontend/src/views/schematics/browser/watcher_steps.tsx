// The download watcher dialog's two steps: the ask before the provider's page opens, and the watch
// of the download folders until the file arrives.
import { FileUp, FolderOpen, FolderPlus } from "lucide-react";
import { Spinner } from "../../../components/browse";
import { useT } from "../../../i18n";

const folderName = (path: string) => path.replace(/[\\/]+$/, "").split(/[\\/]/).pop() || path;

export interface WatcherAskProps {
  /** Null without the site's address: a file can still be chosen. */
  pageUrl: string | null;
  ready: boolean;
  importing: boolean;
  onCancel: () => void;
  onChooseFile: () => void;
  onProceed: () => void;
}

export function WatcherAsk({ pageUrl, ready, importing, onCancel, onChooseFile, onProceed }: WatcherAskProps) {
  const t = useT();
  return (
    <>
      <p className="schematic-watcher-text">{t("schematics.minecraftAccountBody")}</p>
      <div className="dialog-actions">
        <button type="button" className="btn btn-secondary" onClick={onCancel}>
          {t("common.cancel")}
        </button>
        {/* Without the site's address there is no page to watch for: a file can still be chosen. */}
        {!pageUrl && (
          <button type="button" className="btn btn-secondary" disabled={!ready || importing} onClick={onChooseFile}>
            <FileUp size={14} aria-hidden="true" />
            {t("schematics.chooseFile")}
          </button>
        )}
        <button type="button" className="btn btn-primary" disabled={!ready || !pageUrl} onClick={onProceed}>
          {t("schematics.openDownloadPage")}
        </button>
      </div>
    </>
  );
}

export interface WatcherWatchingProps {
  title: string;
  pageUrl: string | null;
  folders: readonly string[];
  importing: boolean;
  onAddFolder: () => void;
  onChooseFile: () => void;
  onOpenPage: () => void;
}

export function WatcherWatching({ title, pageUrl, folders, importing, onAddFolder, onChooseFile, onOpenPage }: WatcherWatchingProps) {
  const t = useT();
  return (
    <>
      <p className="schematic-watcher-text">{t("schematics.minecraftWatchingBody", { title })}</p>
      <div className="schematic-watcher-box">
        <div className="schematic-watcher-heading">{t("schematics.watchFolders")}</div>
        {folders.length === 0 ? (
          <div className="text-muted">{t("schematics.noWatchFolders")}</div>
        ) : (
          <ul className="schematic-watcher-folders">
            {folders.map((folder) => (
              <li key={folder} title={folder}>
                <FolderOpen size={14} aria-hidden="true" />
                <span>{folderName(folder)}</span>
              </li>
            ))}
          </ul>
        )}
        <div className="schematic-watcher-tools">
          <button type="button" className="btn btn-secondary btn-sm" onClick={onAddFolder}>
            <FolderPlus size={14} aria-hidden="true" />
            {t("schematics.addFolder")}
          </button>
          <button type="button" className="btn btn-secondary btn-sm" disabled={importing} onClick={onChooseFile}>
            <FileUp size={14} aria-hidden="true" />
            {t("schematics.chooseFile")}
          </button>
        </div>
      </div>
      <div className="dialog-actions schematic-watcher-foot">
        <span className="schematic-watcher-status text-muted" role="status">
          <Spinner size={14} />
          {importing ? t("schematics.importing") : t("schematics.watching")}
        </span>
        <button type="button" className="btn btn-secondary" disabled={!pageUrl} onClick={onOpenPage}>
          {t("schematics.reopenDownloadPage")}
        </button>
      </div>
    </>
  );
}
