// The server list's sections, the starred servers and the others, each headed when both show: a
// row per server, with the moves up and down where the filters and the neighbours allow them.
import { Star } from "lucide-react";
import { useT } from "../../i18n";
import { canMove, moveServer } from "./server_rules";
import { ServerRow } from "./server_row";
import { serverKey, type ServerEntry, type ServerState } from "./server_types";

export interface ServerSectionProps {
  instanceId: string;
  /** The section's rows, and the whole list that a move reorders. */
  rows: ServerEntry[];
  servers: readonly ServerEntry[];
  statuses: Readonly<Record<string, ServerState>>;
  canPlay: boolean;
  /** The filters leave the list's order as it is: rows may move. */
  moving: boolean;
  onOpen: (server: ServerEntry) => void;
  onJoin: (server: ServerEntry) => void;
  onStar: (server: ServerEntry) => void;
  onEdit: (server: ServerEntry) => void;
  onRemove: (server: ServerEntry) => void;
  /** Shows the reordered list at once and saves it. */
  onSave: (next: ServerEntry[]) => void;
}

export function ServerSection({ instanceId, rows, servers, statuses, canPlay, moving, ...on }: ServerSectionProps) {
  const seen = new Map<string, number>();
  return (
    <ul className="servers-list">
      {rows.map((server, index) => {
        // Two servers may share a key: the repeat's count keeps their rows apart.
        const key = serverKey(server);
        const repeat = seen.get(key) ?? 0;
        seen.set(key, repeat + 1);
        const movable = moving && !server.featured;
        const up = movable && canMove(rows, index, "up");
        const down = movable && canMove(rows, index, "down");
        return (
          <ServerRow
            key={`${key}\u0002${repeat}`}
            instanceId={instanceId}
            server={server}
            state={statuses[key]}
            canPlay={canPlay}
            moves={up || down ? { up, down } : null}
            onOpen={() => on.onOpen(server)}
            onJoin={() => on.onJoin(server)}
            onStar={() => on.onStar(server)}
            onEdit={() => on.onEdit(server)}
            onRemove={() => on.onRemove(server)}
            onMove={(direction) => {
              const next = moveServer(servers, rows, index, direction);
              if (next) on.onSave(next);
            }}
          />
        );
      })}
    </ul>
  );
}

/** The starred servers and the others; a heading names each section while both are shown. */
export function ServerSections({ starred, others, ...common }: Omit<ServerSectionProps, "rows"> & { starred: ServerEntry[]; others: ServerEntry[] }) {
  const t = useT();
  return (
    <div className="servers-body fade-in">
      {starred.length > 0 && (
        <>
          {others.length > 0 && (
            <h2 className="servers-section">
              <Star size={12} fill="currentColor" aria-hidden="true" />
              {t("servers.starred")}
            </h2>
          )}
          <ServerSection rows={starred} {...common} />
        </>
      )}
      {others.length > 0 && (
        <>
          {starred.length > 0 && <h2 className="servers-section divider">{t("servers.allServers")}</h2>}
          <ServerSection rows={others} {...common} />
        </>
      )}
    </div>
  );
}
