// The card menu's entries: one entry, and the move-to-folder group with the folders, "No folder"
// and a new folder.
import { Check, FolderPlus } from "lucide-react";
import type { ReactNode } from "react";
import { useT } from "../../i18n";
import type { InstanceFolder } from "./sections";

export function Entry({ icon, label, onClick, disabled, checked }: { icon?: ReactNode; label: ReactNode; onClick: () => void; disabled?: boolean; checked?: boolean }) {
  return (
    <button type="button" role="menuitem" className="lx-card-menu-entry" disabled={disabled} onClick={onClick}>
      <span className="lx-card-menu-icon" aria-hidden="true">{icon}</span>
      <span className="lx-card-menu-label">{label}</span>
      {checked && <Check size={14} aria-hidden="true" className="lx-card-menu-check" />}
    </button>
  );
}

export interface FolderEntriesProps {
  folders: readonly InstanceFolder[];
  /** The instance's folder, null for none. */
  folderId: string | null;
  /** Each entry's action, the menu closed first. */
  act: (action: () => void) => () => void;
  onAssign: (folderId: string | null) => void;
  onNewFolder: () => void;
}

export function FolderEntries({ folders, folderId, act, onAssign, onNewFolder }: FolderEntriesProps) {
  const t = useT();
  const known = folders.some((folder) => folder.id === folderId);
  return (
    <>
      <div className="lx-card-menu-separator" role="separator" />
      <div className="lx-card-menu-heading">{t("instances.moveToFolder")}</div>
      <Entry label={t("instances.noFolder")} checked={folderId === null || !known} onClick={act(() => onAssign(null))} />
      {folders.map((folder) => (
        <Entry
          key={folder.id}
          icon={<span className="lx-card-menu-dot" style={{ background: folder.color ?? "#9b9b9b" }} />}
          label={folder.name}
          checked={folder.id === folderId}
          onClick={act(() => onAssign(folder.id))}
        />
      ))}
      <Entry icon={<FolderPlus size={14} />} label={t("instances.newFolderDots")} onClick={act(onNewFolder)} />
    </>
  );
}
