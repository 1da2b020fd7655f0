// The selected instance's multiplayer servers: the game's list plus the featured ones, pinged
// live, joined straight from the launcher, starred, edited, removed and reordered.
import { useMemo, useState } from "react";
import type { QuickPlay } from "../../api/types";
import { useT } from "../../i18n";
import { filterServers, movesAllowed, putServer, withoutServer, type ServerFilters } from "./server_rules";
import { ServerDetailDialog } from "./server_detail_dialog";
import { ServerDialog } from "./server_dialog";
import { ServerSections } from "./server_section";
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
          <ServerSections
            starred={starred}
            others={others}
            instanceId={instanceId}
            servers={servers}
            statuses={statuses}
            canPlay={canPlay}
            moving={moving}
            onOpen={setDetail}
            onJoin={join}
            onStar={star}
            onEdit={(server) => setDialog({ edited: server })}
            onRemove={remove}
            onSave={(next) => save(next)}
          />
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
