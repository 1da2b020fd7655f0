// One server of the list: its name opens its detail, as a press anywhere else on the row does;
// its own controls stop there and name the server they act on.
import { ChevronDown, ChevronUp, Pencil, Play, Trash2, Users } from "lucide-react";
import type { MouseEvent, ReactNode } from "react";
import { StarButton } from "../../components/widgets";
import { useT } from "../../i18n";
import { firstMotdLine, formatMotd } from "./motd";
import { MotdText } from "./motd_text";
import type { Direction } from "./server_rules";
import { ServerIcon } from "./server_icon";
import type { ServerEntry, ServerState } from "./server_types";
import { SignalBars } from "./signal_bars";

export interface ServerRowProps {
  instanceId: string;
  server: ServerEntry;
  state: ServerState;
  canPlay: boolean;
  /** Null: the row offers no arrows; otherwise which way it may go. */
  moves: { up: boolean; down: boolean } | null;
  onOpen: () => void;
  onJoin: () => void;
  onStar: () => void;
  onEdit: () => void;
  onRemove: () => void;
  onMove: (direction: Direction) => void;
}

const stop = (event: MouseEvent) => event.stopPropagation();

function StatusLine({ state }: { state: ServerState }) {
  const t = useT();
  if (state === "loading") return <span className="server-status-line text-muted">{t("servers.pinging")}</span>;
  if (!state || !state.online) return <span className="server-status-line text-muted">{t("servers.offline")}</span>;
  if (state.motd !== "") return <MotdText className="server-status-line" runs={firstMotdLine(formatMotd(state.motd))} />;
  return <span className="server-status-line text-muted">{state.version ?? ""}</span>;
}

interface RowButtonProps {
  /** The tooltip; without one, `label` names the button for assistive technology only, and without either its text does. */
  title?: string;
  label?: string;
  onClick: () => void;
  disabled?: boolean;
  className?: string;
  children: ReactNode;
}

function RowButton(props: RowButtonProps) {
  return (
    <button
      type="button"
      className={props.className ?? "icon-btn"}
      title={props.title}
      aria-label={props.label ?? props.title}
      disabled={props.disabled}
      onClick={(event) => {
        stop(event);
        props.onClick();
      }}
    >
      {props.children}
    </button>
  );
}

export function ServerRow(props: ServerRowProps) {
  const { server, state, moves } = props;
  const t = useT();
  const online = state !== undefined && state !== "loading" && state.online ? state : null;

  return (
    <li className="server-item">
      <div className="server-row" title={t("servers.viewServer", { name: server.name })} onClick={props.onOpen}>
        <ServerIcon instanceId={props.instanceId} server={server} state={state} size={40} inRow />
        <div className="server-row-text">
          <div className="server-row-name">
            <RowButton className="server-name name-button" onClick={props.onOpen}>
              {server.name}
            </RowButton>
            {server.featured && <span className="server-tag">{t("servers.featured")}</span>}
            <SignalBars state={state} />
            {online && (
              <span className="server-players text-muted">
                <Users size={12} aria-hidden="true" />
                {online.players_online}/{online.players_max}
              </span>
            )}
          </div>
          <span className="server-ip font-mono text-muted">{server.ip}</span>
          <StatusLine state={state} />
        </div>
        <div className="server-row-controls">
          {moves && (
            <span className="server-moves">
              <RowButton label={t("servers.moveUp")} disabled={!moves.up} onClick={() => props.onMove("up")}>
                <ChevronUp size={14} aria-hidden="true" />
              </RowButton>
              <RowButton label={t("servers.moveDown")} disabled={!moves.down} onClick={() => props.onMove("down")}>
                <ChevronDown size={14} aria-hidden="true" />
              </RowButton>
            </span>
          )}
          <RowButton className="btn btn-sm btn-primary" title={t("servers.joinTitle")} label={t("servers.join")} disabled={!props.canPlay} onClick={props.onJoin}>
            <Play size={12} aria-hidden="true" />
            {t("servers.join")}
          </RowButton>
          {!server.featured && (
            <>
              <StarButton starred={server.starred} name={server.name} onClick={props.onStar} />
              <RowButton title={t("common.edit")} onClick={props.onEdit}>
                <Pencil size={14} aria-hidden="true" />
              </RowButton>
              <RowButton title={t("common.remove")} label={t("common.removeNamed", { name: server.name })} onClick={props.onRemove}>
                <Trash2 size={14} aria-hidden="true" />
              </RowButton>
            </>
          )}
        </div>
      </div>
    </li>
  );
}
