// The card menu: what can be done with one instance, opened at the pointer or below its menu
// button, in a portal so that no card's overflow clips it; the keyboard moves through it.
import { FolderOpen, Pencil, Pin, PinOff, Play, Settings, Share2, Package, Trash2, MousePointerClick } from "lucide-react";
import { useRef, type CSSProperties } from "react";
import { createPortal } from "react-dom";
import * as api from "../../api";
import type { Instance } from "../../api/types";
import { useMenuKeys, usePopupDismiss } from "../../components/widgets";
import { useT } from "../../i18n";
import { Entry, FolderEntries } from "./card_menu_entries";
import { iconSource, instanceIcon, InstanceImage } from "./instance_image";
import { cardMenuWidth, menuListHeight } from "./menu_place";
import { folderIdOf, type InstanceFolder } from "./sections";
import { useOutsidePress } from "./use_outside_press";

/** The menu's place on the window, as fixed-position edges. */
export interface CardMenuPlace {
  left?: number;
  right?: number;
  top?: number;
  bottom?: number;
  maxHeight: number;
}

export interface CardMenuProps {
  instance: Instance;
  folders: readonly InstanceFolder[];
  running: boolean;
  place: CardMenuPlace;
  /** The element that opened the menu: a press on it is its own toggle, not a press outside. */
  anchor?: HTMLElement | null;
  onClose: () => void;
  onPlay?: () => void;
  onSelect: () => void;
  onSettings: () => void;
  onRename: () => void;
  onStar: () => void;
  onAssign: (folderId: string | null) => void;
  onNewFolder: () => void;
  onShare?: () => void;
  onExport?: () => void;
  onDelete?: () => void;
}

export function CardMenu(props: CardMenuProps) {
  const { instance, folders, running, place, onClose } = props;
  const t = useT();
  const menu = useRef<HTMLDivElement | null>(null);
  usePopupDismiss(true, onClose, menu);
  useMenuKeys(menu, onClose);
  useOutsidePress(menu, props.anchor, onClose);

  // Each entry closes the menu first, then acts.
  const act = (action: () => void) => () => {
    onClose();
    action();
  };
  const featured = instance.featured === true;
  const folderId = folderIdOf(instance);
  const style: CSSProperties = {
    position: "fixed",
    width: cardMenuWidth,
    left: place.left,
    right: place.right,
    top: place.top,
    bottom: place.bottom,
    maxHeight: place.maxHeight,
  };

  return createPortal(
    <div ref={menu} className="lx-card-menu fade-in" role="menu" style={style} onClick={(event) => event.stopPropagation()}
      onContextMenu={(event) => {
        event.preventDefault();
        event.stopPropagation();
      }}
    >
      <div className="lx-card-menu-head">
        <InstanceImage className="lx-card-menu-head-icon" value={instanceIcon(instance.icon)} src={iconSource(instanceIcon(instance.icon))} />
        <span className="lx-card-menu-head-name">{instance.name}</span>
      </div>
      <div className="lx-card-menu-list" style={{ maxHeight: menuListHeight(place.maxHeight) }}>
        {props.onPlay && (
          <Entry
            icon={<Play size={14} />}
            label={running ? t("instances.running") : t("instances.play")}
            disabled={running}
            onClick={act(props.onPlay)}
          />
        )}
        <Entry icon={<MousePointerClick size={14} />} label={t("instances.select")} onClick={act(props.onSelect)} />
        <Entry icon={<Settings size={14} />} label={t("instances.instanceSettings")} onClick={act(props.onSettings)} />
        {!featured && <Entry icon={<Pencil size={14} />} label={t("common.rename")} onClick={act(props.onRename)} />}
        <Entry
          icon={<FolderOpen size={14} />}
          label={t("instances.openFolder")}
          onClick={act(() => void api.openDir(instance.id, null).catch(() => undefined))}
        />
        {!featured && (
          <Entry
            icon={instance.pinned ? <PinOff size={14} /> : <Pin size={14} />}
            label={instance.pinned ? t("instances.unpin") : t("instances.pin")}
            onClick={act(props.onStar)}
          />
        )}
        {props.onShare && !featured && instance.modpack_locked === false && (
          <Entry icon={<Share2 size={14} />} label={t("instances.share")} onClick={act(props.onShare)} />
        )}
        {props.onExport && <Entry icon={<Package size={14} />} label={t("instances.exportDots")} onClick={act(props.onExport)} />}
        {!featured && <FolderEntries folders={folders} folderId={folderId} act={act} onAssign={props.onAssign} onNewFolder={props.onNewFolder} />}
        {!featured && props.onDelete && (
          <>
            <div className="lx-card-menu-separator" role="separator" />
            <Entry icon={<Trash2 size={14} />} label={t("instances.delete")} onClick={act(props.onDelete)} />
          </>
        )}
      </div>
    </div>,
    document.body,
  );
}
