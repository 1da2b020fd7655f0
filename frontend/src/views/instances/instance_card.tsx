// One instance as a card: a square grid tile, a compact row, or a rail row of the sidebar; with
// renaming in place, its card menu (from its menu button, a right click or the keyboard's menu
// key) and the delete confirmation.
import { Check, FolderInput, FolderOpen, Loader2, MoreVertical, Pin, Settings, Star } from "lucide-react";
import { useId, useRef, useState, type CSSProperties, type DragEvent, type MouseEvent } from "react";
import * as api from "../../api";
import type { Instance } from "../../api/types";
import { FrameDialog } from "../../components/frame_dialog";
import { placePopup } from "../../components/widgets";
import { useT } from "../../i18n";
import { CardMenu, type CardMenuPlace } from "./card_menu";
import { useClickOrDoubleClick } from "./click_or_double";
import { instanceDragType, setDraggedInstance } from "./drag_state";
import { iconSource, instanceIcon, InstanceImage } from "./instance_image";
import { pointerMenuPlace } from "./menu_place";
import { RenameInput } from "./rename_input";
import { folderIdOf, gameVersionOf, instanceTags, loaderLabel, type InstanceFolder } from "./sections";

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
  const t = useT();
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

  const name =
    renaming !== null ? (
      <RenameInput className="lx-card-rename" value={renaming} onChange={setRenaming} onFinish={finishRename} />
    ) : (
      <button
        type="button"
        className="lx-card-name"
        title={featured ? instance.name : t("instances.doubleClickRename")}
        onClick={(event) => {
          event.stopPropagation();
          nameClicks.onClick();
        }}
        onDoubleClick={(event) => {
          event.stopPropagation();
          nameClicks.onDoubleClick();
        }}
      >
        {instance.name}
      </button>
    );

  const pinToggle = !featured && (
    <button
      type="button"
      className={instance.pinned ? "icon-btn lx-card-pin pinned" : "icon-btn lx-card-pin"}
      title={instance.pinned ? t("instances.unpin") : t("instances.pin")}
      aria-label={t(instance.pinned ? "instances.unpinNamed" : "instances.pinNamed", { name: instance.name })}
      aria-pressed={instance.pinned === true}
      onClick={(event) => {
        event.stopPropagation();
        props.onStar();
      }}
    >
      <Pin size={14} aria-hidden="true" />
    </button>
  );
  const moveToggle = !featured && (
    <button
      ref={moveButton}
      type="button"
      className="icon-btn lx-card-move"
      title={t("instances.actions")}
      aria-label={t("instances.actionsNamed", { name: instance.name })}
      aria-haspopup="menu"
      aria-expanded={menu?.anchor != null}
      onClick={toggleAtButton}
    >
      {compact || rail ? <MoreVertical size={14} aria-hidden="true" /> : <FolderInput size={14} aria-hidden="true" />}
    </button>
  );
  const settingsButton = (
    <button
      type="button"
      className="icon-btn lx-card-settings"
      title={t("instances.instanceSettings")}
      aria-label={t("instances.instanceSettings")}
      onClick={(event) => {
        event.stopPropagation();
        props.onSettings();
      }}
    >
      <Settings size={14} aria-hidden="true" />
    </button>
  );
  const meta = (
    <span className="lx-card-meta">
      <span className="lx-card-loader">{loaderLabel(instance.loader)}</span>
      <span className="lx-card-version">{gameVersionOf(instance)}</span>
    </span>
  );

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
        <>
          <div className="lx-card-banner">
            {instance.banner ? (
              <InstanceImage className="lx-card-banner-image" value={instance.banner} src={iconSource(instance.banner)} />
            ) : (
              <div className="lx-card-banner-pattern" aria-hidden="true" />
            )}
            <div className="lx-card-banner-shade" aria-hidden="true" />
            <InstanceImage className="lx-card-icon" value={icon} src={iconSource(icon, accent)} />
            {updating && (
              <span className="lx-card-badge lx-card-updating">
                <Loader2 size={12} className="spin" aria-hidden="true" />
                {installing ? t("instances.downloading") : t("instances.updating")}
              </span>
            )}
            <div className={instance.pinned ? "lx-card-tools keep" : "lx-card-tools"}>
              <button
                type="button"
                className="icon-btn"
                title={t("instances.openGameFolder")}
                aria-label={t("instances.openGameFolder")}
                onClick={(event) => {
                  event.stopPropagation();
                  api.openInstanceDir(instance.id).catch(() => undefined);
                }}
              >
                <FolderOpen size={14} aria-hidden="true" />
              </button>
              {moveToggle}
              {pinToggle}
            </div>
          </div>
          <div className="lx-card-body">
            {name}
            {meta}
            {instanceTags(instance).length > 0 && (
              <div className="lx-card-tags">
                {instanceTags(instance)
                  .slice(0, 4)
                  .map((tag) => (
                    <button
                      key={tag}
                      type="button"
                      className="lx-chip"
                      onClick={(event) => {
                        event.stopPropagation();
                        props.onTagClick?.(tag);
                      }}
                    >
                      {tag}
                    </button>
                  ))}
              </div>
            )}
            <div className="lx-card-actions">
              <button
                type="button"
                className={selected || running ? "btn btn-sm vizad-btn lx-card-main" : "btn btn-sm btn-secondary lx-card-main"}
                onClick={(event) => {
                  event.stopPropagation();
                  props.onSelect();
                }}
              >
                {running ? (
                  <>
                    <span className="lx-running-dot pulse" aria-hidden="true" />
                    {t("instances.running")}
                  </>
                ) : selected ? (
                  t("instances.selected")
                ) : (
                  t("instances.select")
                )}
              </button>
              {settingsButton}
            </div>
          </div>
        </>
      ) : (
        <>
          <InstanceImage className="lx-card-icon" value={icon} src={iconSource(icon, accent)} />
          <div className="lx-card-text">
            {name}
            {meta}
          </div>
          {updating && <Loader2 size={14} className="spin lx-card-spinner" aria-hidden="true" />}
          <span className="lx-card-state">
            {running ? (
              <span className="lx-card-badge">
                <span className="lx-running-dot pulse" aria-hidden="true" />
                {t("instances.running")}
              </span>
            ) : selected ? (
              <Check size={14} className="lx-card-check" aria-label={t("instances.selected")} />
            ) : instance.pinned && !featured ? (
              <Star size={14} className="lx-card-star" fill="currentColor" aria-hidden="true" />
            ) : null}
          </span>
          {!rail && (
            <span className="lx-card-hover">
              {pinToggle}
              {moveToggle}
              {settingsButton}
            </span>
          )}
        </>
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
