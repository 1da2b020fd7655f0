// Files whose authors forbid downloads by other applications: the user fetches them into a
// watched folder (polled) or picks each jar, and the install continues once all are found.
import { Loader2, ShieldAlert } from "lucide-react";
import * as api from "../../api";
import { BackButton } from "../../components/widgets";
import { useT } from "../../i18n";
import { NeededFiles, WatchedFolders } from "./manual_downloads_sections";
import type { BlockedFile } from "./preflight";
import type { ManualFile } from "./pending_pack";
import { useManualDownloads } from "./use_manual_downloads";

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
  const { folders, found, warning, addFolder, addFile, removeFolder } = useManualDownloads(blocked, initialFolders, onFoldersChange);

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
      <WatchedFolders
        folders={folders}
        warning={warning}
        onAddFolder={() => void addFolder()}
        onAddFile={() => void addFile()}
        onRemove={removeFolder}
      />
      <NeededFiles blocked={blocked} found={found} foundCount={foundCount} onOpen={open} />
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
