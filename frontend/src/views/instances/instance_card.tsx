// One instance as a card: a square grid tile, a compact row, or a rail row of the sidebar; with
// renaming in place, its card menu (from its menu button, a right click or the keyboard's menu
// key) and the delete confirmation.
import { useState, type CSSProperties } from "react";
import type { Instance } from "../../api/types";
import { CardMeta, CardName, MoveToggle, PinToggle, SettingsButton } from "./card_controls";
import { GridFace, RowFace, type CardControls } from "./card_faces";
import { CardMenu } from "./card_menu";
import { DeleteConfirm } from "./delete_confirm";
import { instanceIcon } from "./instance_image";
import type { InstanceFolder } from "./sections";
import { useCardDrag } from "./use_card_drag";
import { useCardMenu } from "./use_card_menu";
import { useCardRename } from "./use_card_rename";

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

export function InstanceCard(props: InstanceCardProps) {
  const { instance, selected, running, updating, installing, accent, compact = false, rail = false } = props;
  const featured = instance.featured === true;
  const { menu, close: closeMenu, moveButton, openAtPointer, toggleAtButton } = useCardMenu();
  const { renaming, setRenaming, nameClicks, finishRename } = useCardRename(instance, featured, props.onSelect, props.onRename);
  const [confirming, setConfirming] = useState(false);
  const { dragging, dragStart, dragEnd } = useCardDrag(instance, props.onDragStateChange);

  const draggable = !featured && !rail && renaming === null;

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
          onClose={closeMenu}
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
