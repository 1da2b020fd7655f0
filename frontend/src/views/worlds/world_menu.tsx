// The card's "More" menu, in a portal under its button (or above it when there is more room),
// right-aligned with the button. A press outside, Escape, Tab, a resize or a scroll closes it;
// the keyboard moves through it.
import { Archive, Download, FolderOpen, Trash2 } from "lucide-react";
import { useEffect, useRef, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { type PopupPlace, useMenuKeys, usePopupDismiss } from "../../components/widgets";
import { useT } from "../../i18n";

export interface WorldMenuPlace extends PopupPlace {
  right: number;
}

export interface WorldMenuProps {
  place: WorldMenuPlace;
  /** The button that opened the menu: a press on it is its own toggle. */
  anchor: HTMLElement | null;
  onClose: () => void;
  onBackUp: () => void;
  onDownload: () => void;
  onOpenFolder: () => void;
  onDelete: () => void;
}

export const worldMenuHeight = 300;

function Entry({ icon, label, danger, onClick }: { icon: ReactNode; label: string; danger?: boolean; onClick: () => void }) {
  return (
    <button type="button" role="menuitem" className={danger ? "world-menu-entry danger" : "world-menu-entry"} onClick={onClick}>
      {icon}
      <span>{label}</span>
    </button>
  );
}

export function WorldMenu({ place, anchor, onClose, onBackUp, onDownload, onOpenFolder, onDelete }: WorldMenuProps) {
  const t = useT();
  const menu = useRef<HTMLDivElement | null>(null);
  usePopupDismiss(true, onClose, menu);
  useMenuKeys(menu, onClose);

  useEffect(() => {
    const outside = (event: MouseEvent) => {
      const target = event.target;
      if (!(target instanceof Node) || menu.current?.contains(target) || anchor?.contains(target)) return;
      onClose();
    };
    document.addEventListener("mousedown", outside, true);
    return () => document.removeEventListener("mousedown", outside, true);
  }, [anchor, onClose]);

  const act = (action: () => void) => () => {
    onClose();
    action();
  };

  return createPortal(
    <div
      ref={menu}
      className="world-menu fade-in"
      role="menu"
      style={{ position: "fixed", top: place.top, bottom: place.bottom, right: place.right, maxHeight: place.maxHeight }}
    >
      <Entry icon={<Archive size={14} aria-hidden="true" />} label={t("worlds.backUpNow")} onClick={act(onBackUp)} />
      <Entry icon={<Download size={14} aria-hidden="true" />} label={t("worlds.downloadZip")} onClick={act(onDownload)} />
      <Entry icon={<FolderOpen size={14} aria-hidden="true" />} label={t("worlds.openFolder")} onClick={act(onOpenFolder)} />
      <Entry icon={<Trash2 size={14} aria-hidden="true" />} label={t("worlds.deleteWorld")} danger onClick={act(onDelete)} />
    </div>,
    document.body,
  );
}
