// The selected instance's multiplayer servers: the game's list plus the featured ones, pinged
// live, joined straight from the launcher, starred, edited, removed and reordered.
import { Star } from "lucide-react";
import { useMemo, useState } from "react";
import type { QuickPlay } from "../../api/types";
import { useT } from "../../i18n";
import { canMove, filterServers, moveServer, movesAllowed, putServer, withoutServer, type ServerFilters } from "./server_rules";
import { ServerDetailDialog } from "./server_detail_dialog";
import { ServerDialog } from "./server_dialog";
import { ServerRow } from "./server_row";
import { serverKey, type ServerEntry } from "./server_types";
import { ServersHeader } from "./servers_header";
import { useServerList } from "./use_server_list";
import "./servers_screen.css";

export interface ServersScreenProps {
  instanceId: string;
  /** An account exists and the instance is not running. */
  canPlay: boolean;
  onQuickPlay: (target: QuickPlay) => void;
  /** Told the address of a removed server, so that a quick-play target naming it is cleared. */
  onRemoved: (ip: string) => void;
  embedded: boolean;
}

const startFilters: ServerFilters = { search: "", reach: "all", starredOnly: false };

export function ServersScreen({ instanceId, canPlay, onQuickPlay, onRemoved, embedded }: ServersScreenProps) {
  const t = useT();
  const { list, statuses, reload, save, star } = useServerList(instanceId);
  const [filters, setFilters] = useState(startFilters);
  // The dialog's server: null adds one; the outer null means it is closed.
  const [dialog, setDialog] = useState<{ edited: ServerEntry | null } | null>(null);
  const [detail, setDetail] = useState<ServerEntry | null>(null);

  const servers = list ?? [];
  const anyStarred = servers.some((server) => server.starred);
  // The starred toggle goes away with the last star; its filter must not outlive it.
  const shownFilters = anyStarred || !filters.starredOnly ? filters : { ...filters, starredOnly: false };
  const sections = useMemo(() => filterServers(servers, statuses, shownFilters), [servers, statuses, shownFilters]);
  const moving = movesAllowed(shownFilters);

  const join = (server: ServerEntry) => onQuickPlay({ kind: "server", ip: server.ip });
  const remove = (server: ServerEntry) => {
    save(withoutServer(servers, serverKey(server)));
    onRemoved(server.ip);
  };
  const storeEntry = (entry: ServerEntry, edited: ServerEntry | null) => save(putServer(servers, entry, edited), true);

  const renderSection = (rows: ServerEntry[]) => {
    const seen = new Map<string, number>();
    return rows.map((server, index) => {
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
          onOpen={() => setDetail(server)}
          onJoin={() => join(server)}
          onStar={() => star(server)}
          onEdit={() => setDialog({ edited: server })}
          onRemove={() => remove(server)}
          onMove={(direction) => {
            const next = moveServer(servers, rows, index, direction);
            if (next) save(next);
          }}
        />
      );
    });
  };

  const { starred, others } = sections;
  const shownDetail = detail ? (servers.find((server) => serverKey(server) === serverKey(detail)) ?? detail) : null;

  return (
    <div className={embedded ? "servers-screen embedded" : "servers-screen"}>
      <ServersHeader
        embedded={embedded}
        count={list ? list.length : null}
        filters={shownFilters}
        anyStarred={anyStarred}
        onFilters={(change) => setFilters({ ...shownFilters, ...change })}
        onRefresh={reload}
        onAdd={() => setDialog({ edited: null })}
      />
      {list !== null &&
        (starred.length + others.length === 0 ? (
          <p className="servers-empty text-muted">{t(servers.length === 0 ? "servers.emptyNone" : "servers.emptyFilter")}</p>
        ) : (
          <div className="servers-body fade-in">
            {starred.length > 0 && (
              <>
                {others.length > 0 && (
                  <h2 className="servers-section">
                    <Star size={12} fill="currentColor" aria-hidden="true" />
                    {t("servers.starred")}
                  </h2>
                )}
                <ul className="servers-list">{renderSection(starred)}</ul>
              </>
            )}
            {others.length > 0 && (
              <>
                {starred.length > 0 && <h2 className="servers-section divider">{t("servers.allServers")}</h2>}
                <ul className="servers-list">{renderSection(others)}</ul>
              </>
            )}
          </div>
        ))}
      {shownDetail && (
        <ServerDetailDialog
          instanceId={instanceId}
          server={shownDetail}
          state={statuses[serverKey(shownDetail)]}
          canPlay={canPlay}
          onJoin={() => join(shownDetail)}
          onEdit={() => setDialog({ edited: shownDetail })}
          onClose={() => setDetail(null)}
        />
      )}
      {dialog && (
        <ServerDialog
          edited={dialog.edited}
          onSave={(entry) => storeEntry(entry, dialog.edited)}
          onClose={() => setDialog(null)}
        />
      )}
    </div>
  );
}
