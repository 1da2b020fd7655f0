// One instance as a card: a square grid tile, a compact row, or a rail row of the sidebar; with
// renaming in place, its card menu (from its menu button, a right click or the keyboard's menu
// key) and the delete confirmation.
import { useId, useRef, useState, type CSSProperties, type DragEvent, type MouseEvent } from "react";
import type { Instance } from "../../api/types";
import { FrameDialog } from "../../components/frame_dialog";
import { placePopup } from "../../components/widgets";
import { useT } from "../../i18n";
import { CardMeta, CardName, MoveToggle, PinToggle, SettingsButton } from "./card_controls";
import { GridFace, RowFace, type CardControls } from "./card_faces";
import { CardMenu, type CardMenuPlace } from "./card_menu";
import { useClickOrDoubleClick } from "./click_or_double";
import { instanceDragType, setDraggedInstance } from "./drag_state";
import { instanceIcon } from "./instance_image";
import { pointerMenuPlace } from "./menu_place";
import { folderIdOf, type InstanceFolder } from "./sections";

export interface InstanceCardProps {
  instance: Instance;
  folders: readonly InstanceFolder[];
  selected: boolean;
  running: boolean;
  updating: boolean;
  installing: boolean;
  /** The card's colour; the theme accent when absent. */
  accent?: string | null;
  compact?: boolean;
  rail?: boolean;
  onSelect: () => void;
  onSettings: () => void;
  onStar: () => void;
  onAssign: (folderId: string | null) => void;
  onNewFolder: () => void;
  onRename: (name: string) => void;
  onTagClick?: (tag: string) => void;
  /** The folder id the drag started in (null for none), or undefined when the drag ends. */
  onDragStateChange?: (from: string | null | undefined) => void;
  onPlay?: () => void;
  onDelete?: () => void;
  onExport?: () => void;
  onShare?: () => void;
}

type MenuState = { place: CardMenuPlace; anchor: HTMLElement | null } | null;

export function InstanceCard(props: InstanceCardProps) {
  const { instance, selected, running, updating, installing, accent, compact = false, rail = false } = props;
  const featured = instance.featured === true;
  const [menu, setMenu] = useState<MenuState>(null);
  const [renaming, setRenaming] = useState<string | null>(null);
  const [confirming, setConfirming] = useState(false);
  const [dragging, setDragging] = useState(false);
  const moveButton = useRef<HTMLButtonElement | null>(null);

  const nameClicks = useClickOrDoubleClick(props.onSelect, () => setRenaming(instance.name), !featured);

  const openAtPointer = (event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    setMenu({ place: pointerMenuPlace(event.clientX, event.clientY, window.innerWidth, window.innerHeight), anchor: null });
  };
  const toggleAtButton = (event: MouseEvent) => {
    event.stopPropagation();
    if (menu) {
      setMenu(null);
      return;
    }
    const button = moveButton.current;
    if (!button) return;
    const rect = button.getBoundingClientRect();
    const place = placePopup(rect, 360);
    setMenu({ place: { ...place, right: window.innerWidth - rect.right }, anchor: button });
  };

  const finishRename = (save: boolean) => {
    const text = (renaming ?? "").trim();
    setRenaming(null);
    if (save && text !== "" && text !== instance.name) props.onRename(text);
  };

  const draggable = !featured && !rail && renaming === null;
  const dragStart = (event: DragEvent) => {
    event.dataTransfer.setData(instanceDragType, instance.id);
    event.dataTransfer.setData("text/plain", instance.id);
    event.dataTransfer.effectAllowed = "move";
    setDraggedInstance(instance.id);
    setDragging(true);
    props.onDragStateChange?.(folderIdOf(instance));
  };
  const dragEnd = () => {
    setDraggedInstance(null);
    setDragging(false);
    props.onDragStateChange?.(undefined);
  };

  const icon = instanceIcon(instance.icon);
  const layout = rail ? "rail" : compact ? "compact" : "grid";
  const classes = [
    "lx-card",
    `lx-card-${layout}`,
    selected && "selected",
    running && "running",
    menu && "menu-open",
    dragging && "dragging",
  ].filter(Boolean);
  const style = accent ? ({ "--lx-card-accent": accent } as CSSProperties) : undefined;

  const controls: CardControls = {
    name: (
      <CardName
        instance={instance}
        featured={featured}
        renaming={renaming}
        onRenameChange={setRenaming}
        onRenameFinish={finishRename}
        onClick={nameClicks.onClick}
        onDoubleClick={nameClicks.onDoubleClick}
      />
    ),
    meta: <CardMeta instance={instance} />,
    pinToggle: !featured && <PinToggle instance={instance} onStar={props.onStar} />,
    moveToggle: !featured && (
      <MoveToggle ref={moveButton} name={instance.name} expanded={menu?.anchor != null} dots={compact || rail} onClick={toggleAtButton} />
    ),
    settingsButton: <SettingsButton onSettings={props.onSettings} />,
  };
  const face = { instance, icon, accent, selected, running, updating, installing, controls };

  return (
    <div
      className={classes.join(" ")}
      style={style}
      data-instance-id={instance.id}
      draggable={draggable}
      onDragStart={draggable ? dragStart : undefined}
      onDragEnd={draggable ? dragEnd : undefined}
      onClick={() => {
        if (renaming === null) props.onSelect();
      }}
      onContextMenu={openAtPointer}
    >
      {layout === "grid" ? (
        <GridFace {...face} onSelect={props.onSelect} onTagClick={props.onTagClick} />
      ) : (
        <RowFace {...face} featured={featured} rail={rail} />
      )}

      {menu && (
        <CardMenu
          instance={instance}
          folders={props.folders}
          running={running}
          place={menu.place}
          anchor={menu.anchor}
          onClose={() => setMenu(null)}
          onPlay={props.onPlay}
          onSelect={props.onSelect}
          onSettings={props.onSettings}
          onRename={() => setRenaming(instance.name)}
          onStar={props.onStar}
          onAssign={props.onAssign}
          onNewFolder={props.onNewFolder}
          onShare={props.onShare}
          onExport={props.onExport}
          onDelete={props.onDelete ? () => setConfirming(true) : undefined}
        />
      )}
      {confirming && props.onDelete && (
        <DeleteConfirm name={instance.name} onCancel={() => setConfirming(false)} onConfirm={() => {
          setConfirming(false);
          props.onDelete?.();
        }} />
      )}
    </div>
  );
}

function DeleteConfirm({ name, onCancel, onConfirm }: { name: string; onCancel: () => void; onConfirm: () => void }) {
  const t = useT();
  const titleId = useId();
  // In a portal: clicks inside must not reach the card (which would select it).
  return (
    <span onClick={(event) => event.stopPropagation()} onContextMenu={(event) => event.stopPropagation()}>
      <FrameDialog closing={false} labelledBy={titleId} width={400} onDismiss={onCancel}>
        <div className="dialog-head">
          <h2 id={titleId}>{t("instances.deleteTitle")}</h2>
        </div>
        <div className="dialog-body">
          <p>{t("instances.deleteBody", { name })}</p>
        </div>
        <div className="dialog-actions">
          <button type="button" className="btn btn-secondary" onClick={onCancel}>
            {t("common.cancel")}
          </button>
          <button type="button" className="btn btn-danger" onClick={onConfirm}>
            {t("instances.delete")}
          </button>
        </div>
      </FrameDialog>
    </span>
  );
}
