// The manual downloads' two sections: the watched folders with the buttons that add a folder or a
// file, and the files still needed, each with its page.
import { Check, ExternalLink, FileUp, FolderPlus, Loader2, X } from "lucide-react";
import { useT } from "../../i18n";
import type { BlockedFile } from "./preflight";

export interface WatchedFoldersProps {
  folders: string[];
  warning: string | null;
  onAddFolder: () => void;
  onAddFile: () => void;
  onRemove: (folder: string) => void;
}

export function WatchedFolders({ folders, warning, onAddFolder, onAddFile, onRemove }: WatchedFoldersProps) {
  const t = useT();
  return (
    <div className="preflight-section">
      <div className="preflight-section-head">
        <span className="preflight-section-title">{t("blockedMods.watchFolders")}</span>
        <button type="button" className="btn btn-sm btn-secondary" onClick={onAddFolder}>
          <FolderPlus size={14} aria-hidden="true" />
          {t("blockedMods.addFolder")}
        </button>
        <button type="button" className="btn btn-sm btn-secondary" onClick={onAddFile}>
          <FileUp size={14} aria-hidden="true" />
          {t("blockedMods.addFile")}
        </button>
      </div>
      {folders.length === 0 ? (
        <p className="add-instance-muted">{t("blockedMods.noFolders")}</p>
      ) : (
        <ul className="preflight-folders">
          {folders.map((folder) => (
            <li key={folder} className="preflight-folder">
              <span className="preflight-path">{folder}</span>
              <button
                type="button"
                className="icon-btn preflight-folder-remove"
                title={t("blockedMods.removeFolder")}
                aria-label={t("blockedMods.removeFolder")}
                onClick={() => onRemove(folder)}
              >
                <X size={14} aria-hidden="true" />
              </button>
            </li>
          ))}
        </ul>
      )}
      {warning !== null && (
        <div className="browse-error" role="alert">
          {warning}
        </div>
      )}
    </div>
  );
}

export interface NeededFilesProps {
  blocked: BlockedFile[];
  found: Record<string, string>;
  foundCount: number;
  onOpen: (url: string) => void;
}

export function NeededFiles({ blocked, found, foundCount, onOpen }: NeededFilesProps) {
  const t = useT();
  return (
    <div className="preflight-section">
      <div className="preflight-section-head">
        <span className="preflight-section-title">{`${t("blockedMods.filesNeeded")} (${foundCount}/${blocked.length})`}</span>
        <button type="button" className="btn btn-sm btn-ghost" onClick={() => blocked.forEach((file) => onOpen(file.url))}>
          <ExternalLink size={14} aria-hidden="true" />
          {t("blockedMods.openAll")}
        </button>
      </div>
      <ul className="preflight-list menu-scroll">
        {blocked.map((file) => {
          const done = found[file.filename] !== undefined;
          return (
            <li key={file.filename} className={done ? "preflight-needed found" : "preflight-needed"}>
              {done ? (
                <Check size={16} className="preflight-found" aria-hidden="true" />
              ) : (
                <Loader2 size={16} className="spin preflight-waiting" aria-hidden="true" />
              )}
              <span className="preflight-option-text">
                <span className="preflight-option-name">{file.name}</span>
                <span className="add-instance-muted preflight-path">{file.filename}</span>
              </span>
              <button type="button" className="btn btn-sm btn-ghost" onClick={() => onOpen(file.url)}>
                {t("blockedMods.open")}
              </button>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
