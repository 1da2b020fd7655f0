// A folder section's header: collapse on a press, rename in place on a double-click of the name,
// and the folder menu (rename, colour, delete).
import { ChevronDown, ChevronRight, Folder, MoreHorizontal, Trash2 } from "lucide-react";
import { useEffect, useRef, useState, type CSSProperties } from "react";
import { createPortal } from "react-dom";
import { ColorPicker, placePopup, ToggleRow, usePopupDismiss, type PopupPlace } from "../../components/widgets";
import { useT } from "../../i18n";
import { accentSwatches } from "../../theme/catalogue";
import { useClickOrDoubleClick } from "./click_or_double";
import { RenameInput } from "./rename_input";
import type { InstanceFolder } from "./sections";

export interface FolderHeaderProps {
  folder: InstanceFolder;
  /** The folder's drawn colour (its own, else the launcher accent). */
  colour: string;
  count: number;
  onChange: (folder: InstanceFolder) => void;
  onDelete: () => void;
}

export function FolderHeader({ folder, colour, count, onChange, onDelete }: FolderHeaderProps) {
  const t = useT();
  const [renaming, setRenaming] = useState<string | null>(null);
  const [menu, setMenu] = useState<(PopupPlace & { right: number }) | null>(null);
  const menuButton = useRef<HTMLButtonElement | null>(null);
  const toggle = () => onChange({ ...folder, collapsed: !folder.collapsed });
  const nameClicks = useClickOrDoubleClick(toggle, () => setRenaming(folder.name), true);

  const finishRename = (save: boolean) => {
    const text = (renaming ?? "").trim();
    setRenaming(null);
    if (save && text !== "" && text !== folder.name) onChange({ ...folder, name: text });
  };

  return (
    <div className={menu ? "lx-folder-head menu-open" : "lx-folder-head"} onClick={renaming === null ? toggle : undefined}>
      {folder.collapsed ? <ChevronRight size={14} aria-hidden="true" /> : <ChevronDown size={14} aria-hidden="true" />}
      <Folder size={14} aria-hidden="true" style={{ color: colour }} />
      {renaming !== null ? (
        <RenameInput
          className="lx-folder-rename"
          style={{ borderColor: colour }}
          value={renaming}
          onChange={setRenaming}
          onFinish={finishRename}
        />
      ) : (
        <button
          type="button"
          className="lx-folder-name"
          title={t("instances.doubleClickRename")}
          aria-expanded={!folder.collapsed}
          onClick={(event) => {
            event.stopPropagation();
            nameClicks.onClick();
          }}
          onDoubleClick={(event) => {
            event.stopPropagation();
            nameClicks.onDoubleClick();
          }}
        >
          {folder.name}
        </button>
      )}
      <span className="lx-folder-count" style={{ color: colour }}>
        {count}
      </span>
      <button
        ref={menuButton}
        type="button"
        className="icon-btn lx-folder-menu-button"
        aria-label={t("instances.colour")}
        aria-expanded={menu !== null}
        onClick={(event) => {
          event.stopPropagation();
          if (menu) {
            setMenu(null);
            return;
          }
          const rect = event.currentTarget.getBoundingClientRect();
          setMenu({ ...placePopup(rect, 320), right: window.innerWidth - rect.right });
        }}
      >
        <MoreHorizontal size={14} aria-hidden="true" />
      </button>
      {menu && (
        <FolderMenu
          folder={folder}
          place={menu}
          anchor={menuButton.current}
          onChange={onChange}
          onDelete={onDelete}
          onClose={() => setMenu(null)}
        />
      )}
    </div>
  );
}

interface FolderMenuProps {
  folder: InstanceFolder;
  place: PopupPlace & { right: number };
  anchor: HTMLElement | null;
  onChange: (folder: InstanceFolder) => void;
  onDelete: () => void;
  onClose: () => void;
}

function FolderMenu({ folder, place, anchor, onChange, onDelete, onClose }: FolderMenuProps) {
  const t = useT();
  const popup = useRef<HTMLDivElement | null>(null);
  const [name, setName] = useState(folder.name);
  usePopupDismiss(true, onClose, popup);
  useEffect(() => {
    const outside = (event: MouseEvent) => {
      const target = event.target;
      if (!(target instanceof Node) || popup.current?.contains(target) || anchor?.contains(target)) return;
      // The colour picker's own popup stands outside this menu.
      if (target instanceof Element && target.closest(".color-popover")) return;
      onClose();
    };
    document.addEventListener("mousedown", outside, true);
    return () => document.removeEventListener("mousedown", outside, true);
  }, [anchor, onClose]);

  const saveName = () => {
    const text = name.trim();
    if (text !== "" && text !== folder.name) onChange({ ...folder, name: text });
  };
  const lowered = folder.color?.toLowerCase() ?? null;
  const style: CSSProperties = {
    position: "fixed",
    width: 224,
    right: place.right,
    top: place.top,
    bottom: place.bottom,
    maxHeight: place.maxHeight,
  };

  return createPortal(
    <div ref={popup} className="lx-folder-menu fade-in" style={style} onClick={(event) => event.stopPropagation()}>
      <div className="lx-card-menu-heading">{t("common.rename")}</div>
      <input
        className="text-input"
        value={name}
        aria-label={t("common.rename")}
        onChange={(event) => setName(event.target.value)}
        onBlur={saveName}
        onKeyDown={(event) => {
          if (event.key === "Enter") {
            saveName();
            onClose();
          }
        }}
      />
      <ToggleRow
        label={t("instances.launcherDefault")}
        checked={folder.color === null}
        onChange={(on) => onChange({ ...folder, color: on ? null : accentSwatches[0] })}
      />
      <div className="lx-folder-swatches">
        {accentSwatches.map((swatch) => (
          <button
            key={swatch}
            type="button"
            className={swatch === lowered ? "lx-swatch active" : "lx-swatch"}
            title={swatch}
            aria-label={swatch}
            aria-pressed={swatch === lowered}
            style={{ background: swatch }}
            onClick={() => onChange({ ...folder, color: swatch })}
          />
        ))}
        <ColorPicker
          selected={folder.color}
          active={lowered !== null && !accentSwatches.includes(lowered)}
          onPick={(color) => onChange({ ...folder, color })}
          storageKey="lx.folder.custom"
          compact
        />
      </div>
      <button type="button" className="btn btn-sm btn-danger lx-folder-delete" onClick={() => {
        onClose();
        onDelete();
      }}>
        <Trash2 size={14} aria-hidden="true" />
        {t("instances.deleteFolder")}
      </button>
    </div>,
    document.body,
  );
}
