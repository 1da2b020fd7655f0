// Files whose authors forbid downloads by other applications: the user fetches them into a
// watched folder (polled) or picks each jar, and the install continues once all are found.
import { Check, ExternalLink, FileUp, FolderPlus, Loader2, ShieldAlert, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import * as api from "../../api";
import { BackButton } from "../../components/widgets";
import { useT } from "../../i18n";
import { matchPickedFile, type BlockedFile } from "./preflight";
import type { ManualFile } from "./pending_pack";

export const manualPollInterval = 1200;

export interface ManualDownloadsStepProps {
  title: string;
  blocked: BlockedFile[];
  initialFolders: string[];
  busy: boolean;
  onBack: () => void;
  /** The found files in the order of `blocked`. */
  onConfirm: (found: ManualFile[]) => void;
  onFoldersChange: (folders: string[]) => void;
}

const ignore = () => undefined;

export function ManualDownloadsStep({ title, blocked, initialFolders, busy, onBack, onConfirm, onFoldersChange }: ManualDownloadsStepProps) {
  const t = useT();
  const [folders, setFolders] = useState<string[]>(initialFolders);
  // The path found for each needed file name.
  const [found, setFound] = useState<Record<string, string>>({});
  const [warning, setWarning] = useState<string | null>(null);
  // Each tick reads the folders and missing files of its own moment.
  const now = useRef({ folders, found, blocked });
  now.current = { folders, found, blocked };

  useEffect(() => {
    let open = true;
    const tick = () => {
      const { folders: watched, found: held, blocked: needed } = now.current;
      const missing = needed.filter((file) => held[file.filename] === undefined);
      if (missing.length === 0 || watched.length === 0) return;
      api
        .scanManualMods(
          watched,
          missing.map((file) => ({ filename: file.filename, sha1: file.sha1 })),
        )
        .catch((): [string, string][] => [])
        .then((pairs) => {
          if (open && pairs.length > 0) setFound((current) => ({ ...current, ...Object.fromEntries(pairs) }));
        });
    };
    tick();
    const timer = setInterval(tick, manualPollInterval);
    return () => {
      open = false;
      clearInterval(timer);
    };
  }, []);

  const changeFolders = (next: string[]) => {
    setFolders(next);
    now.current.folders = next;
    onFoldersChange(next);
  };

  const addFolder = async () => {
    const folder = await api.pickFolder().catch(() => null);
    if (folder === null || now.current.folders.includes(folder)) return;
    changeFolders([...now.current.folders, folder]);
  };

  const addFile = async () => {
    const path = await api.pickModJar().catch(() => null);
    if (path === null) return;
    const file = matchPickedFile(now.current.blocked, path);
    if (!file) return;
    const valid = await api.validateManualMod(path, file.sha1).then(
      (answer) => answer === true,
      () => false,
    );
    if (valid) {
      setFound((current) => ({ ...current, [file.filename]: path }));
      setWarning(null);
    } else setWarning(t("blockedMods.invalidFile", { name: file.filename }));
  };

  const foundCount = blocked.filter((file) => found[file.filename] !== undefined).length;
  const complete = foundCount === blocked.length;
  const open = (url: string) => void api.openExternal(url).catch(ignore);

  return (
    <div className="preflight-step">
      <div className="preflight-head">
        <BackButton title={t("common.back")} disabled={busy} onClick={onBack} />
        <ShieldAlert size={18} className="preflight-head-icon" aria-hidden="true" />
        <div className="preflight-head-text">
          <h3 className="preflight-title">{t("blockedMods.title")}</h3>
          <div className="add-instance-muted">{t("blockedMods.subtitle", { title, count: blocked.length })}</div>
        </div>
      </div>
      <p className="add-instance-text">{t("blockedMods.explain", { count: blocked.length })}</p>
      <div className="preflight-section">
        <div className="preflight-section-head">
          <span className="preflight-section-title">{t("blockedMods.watchFolders")}</span>
          <button type="button" className="btn btn-sm btn-secondary" onClick={() => void addFolder()}>
            <FolderPlus size={14} aria-hidden="true" />
            {t("blockedMods.addFolder")}
          </button>
          <button type="button" className="btn btn-sm btn-secondary" onClick={() => void addFile()}>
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
                  onClick={() => changeFolders(now.current.folders.filter((entry) => entry !== folder))}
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
      <div className="preflight-section">
        <div className="preflight-section-head">
          <span className="preflight-section-title">{`${t("blockedMods.filesNeeded")} (${foundCount}/${blocked.length})`}</span>
          <button type="button" className="btn btn-sm btn-ghost" onClick={() => blocked.forEach((file) => open(file.url))}>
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
                <button type="button" className="btn btn-sm btn-ghost" onClick={() => open(file.url)}>
                  {t("blockedMods.open")}
                </button>
              </li>
            );
          })}
        </ul>
      </div>
      <div className="add-instance-actions">
        <button
          type="button"
          className="btn btn-primary"
          disabled={!complete || busy}
          onClick={() => onConfirm(blocked.map((file): ManualFile => [file.filename, found[file.filename]]))}
        >
          {busy && <Loader2 size={16} className="spin" aria-hidden="true" />}
          {complete ? t("blockedMods.continue") : t("blockedMods.waiting")}
        </button>
      </div>
    </div>
  );
}
