// The small controls an instance card shows in each of its layouts: its name (a button, or the
// rename field while renaming), the pin and menu toggles, the settings button and the loader line.
import { FolderInput, MoreVertical, Pin, Settings } from "lucide-react";
import type { MouseEvent, Ref } from "react";
import type { Instance } from "../../api/types";
import { useT } from "../../i18n";
import { RenameInput } from "./rename_input";
import { gameVersionOf, loaderLabel } from "./sections";

export function CardName(props: {
  instance: Instance;
  featured: boolean;
  renaming: string | null;
  onRenameChange: (value: string) => void;
  onRenameFinish: (save: boolean) => void;
  onClick: () => void;
  onDoubleClick: () => void;
}) {
  const t = useT();
  const { instance, featured, renaming } = props;
  if (renaming !== null)
    return <RenameInput className="lx-card-rename" value={renaming} onChange={props.onRenameChange} onFinish={props.onRenameFinish} />;
  return (
    <button
      type="button"
      className="lx-card-name"
      title={featured ? instance.name : t("instances.doubleClickRename")}
      onClick={(event) => {
        event.stopPropagation();
        props.onClick();
      }}
      onDoubleClick={(event) => {
        event.stopPropagation();
        props.onDoubleClick();
      }}
    >
      {instance.name}
    </button>
  );
}

export function PinToggle({ instance, onStar }: { instance: Instance; onStar: () => void }) {
  const t = useT();
  return (
    <button
      type="button"
      className={instance.pinned ? "icon-btn lx-card-pin pinned" : "icon-btn lx-card-pin"}
      title={instance.pinned ? t("instances.unpin") : t("instances.pin")}
      aria-label={t(instance.pinned ? "instances.unpinNamed" : "instances.pinNamed", { name: instance.name })}
      aria-pressed={instance.pinned === true}
      onClick={(event) => {
        event.stopPropagation();
        onStar();
      }}
    >
      <Pin size={14} aria-hidden="true" />
    </button>
  );
}

export function MoveToggle(props: {
  ref: Ref<HTMLButtonElement>;
  name: string;
  /** The menu is open from this button. */
  expanded: boolean;
  /** Compact and rail rows show the dots; the grid tile shows the folder arrow. */
  dots: boolean;
  onClick: (event: MouseEvent) => void;
}) {
  const t = useT();
  return (
    <button
      ref={props.ref}
      type="button"
      className="icon-btn lx-card-move"
      title={t("instances.actions")}
      aria-label={t("instances.actionsNamed", { name: props.name })}
      aria-haspopup="menu"
      aria-expanded={props.expanded}
      onClick={props.onClick}
    >
      {props.dots ? <MoreVertical size={14} aria-hidden="true" /> : <FolderInput size={14} aria-hidden="true" />}
    </button>
  );
}

export function SettingsButton({ onSettings }: { onSettings: () => void }) {
  const t = useT();
  return (
    <button
      type="button"
      className="icon-btn lx-card-settings"
      title={t("instances.instanceSettings")}
      aria-label={t("instances.instanceSettings")}
      onClick={(event) => {
        event.stopPropagation();
        onSettings();
      }}
    >
      <Settings size={14} aria-hidden="true" />
    </button>
  );
}

export function CardMeta({ instance }: { instance: Instance }) {
  return (
    <span className="lx-card-meta">
      <span className="lx-card-loader">{loaderLabel(instance.loader)}</span>
      <span className="lx-card-version">{gameVersionOf(instance)}</span>
    </span>
  );
}
