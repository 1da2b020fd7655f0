// A saved server's icon for its row or its detail. The list answers without icons: an entry
// that has one names it by `has_icon`, and its icon is fetched once per list through the
// instance's queue: for a row only while the row shows or nearly does, nearest first, and
// withdrawn when it scrolls away before its turn; for the detail at once, ahead of the rows.
import { useEffect, useState, type RefObject } from "react";
import { isDesktopShell } from "../../api/shell";
import { placeOf, watchShown } from "../../components/view_place";
import type { Wish } from "../../components/nearest_queue";
import { cachedIcon, wantIcon } from "./server_caches";
import { serverKey, type ServerEntry } from "./server_types";

const ignore = () => undefined;

/**
 * The icon text (as the game stores it) or null. `needed` false (a live favicon shows instead)
 * asks for nothing; `row` ties the request to that element showing, none makes it urgent.
 */
export function useServerIcon(
  instanceId: string,
  server: ServerEntry,
  needed: boolean,
  row?: RefObject<Element | null>,
): string | null {
  const { name, ip } = server;
  const key = serverKey(server);
  const [fetched, setFetched] = useState<{ key: string; icon: string } | null>(null);
  const known = server.icon ?? cachedIcon(instanceId, server) ?? (fetched?.key === key ? fetched.icon : null);
  const ask = needed && known === null && server.has_icon && isDesktopShell();

  useEffect(() => {
    if (!ask) return;
    let live = true;
    let wish: Wish | null = null;
    const start = () => {
      if (wish) return;
      wish = wantIcon(instanceId, { name, ip }, row ? { place: placeOf(row) } : { urgent: true });
      wish.result.then((icon) => live && setFetched({ key, icon }), ignore);
    };
    const stop = () => {
      wish?.drop();
      wish = null;
    };
    const element = row?.current;
    const unwatch = element ? watchShown(element, (shown) => (shown ? start() : stop())) : (start(), ignore);
    return () => {
      live = false;
      unwatch();
      stop();
    };
  }, [ask, instanceId, key, name, ip, row]);

  return known === "" ? null : known;
}
