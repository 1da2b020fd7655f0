// The chip naming the world or server a play joins: the folder or address until the instance's
// own lists give its name.
import { Globe, Server } from "lucide-react";
import * as api from "../../api";
import type { QuickPlay } from "../../api/types";
import { useT } from "../../i18n";
import { useAnswer } from "./instance_cards";

interface Named {
  name?: unknown;
  folder?: unknown;
  ip?: unknown;
}

/** The name the lists give the target; null when they do not name it. */
export function autoJoinName(target: QuickPlay, list: readonly Named[] | null): string | null {
  if (!Array.isArray(list)) return null;
  if (target.kind === "world") {
    const world = list.find((entry) => entry?.folder === target.folder);
    return typeof world?.name === "string" && world.name !== "" ? world.name : null;
  }
  const server = list.find((entry) => entry?.ip === target.ip);
  if (!server) return null;
  return typeof server.name === "string" && server.name !== "" ? server.name : String(server.ip);
}

export function AutoJoinChip({ instanceId, autoJoin }: { instanceId: string; autoJoin: QuickPlay }) {
  const t = useT();
  const raw = autoJoin.kind === "world" ? autoJoin.folder : autoJoin.ip;
  const key = api.isDesktopShell() ? `${instanceId}\n${autoJoin.kind}\n${raw}` : null;
  const name = useAnswer(
    key,
    () => (autoJoin.kind === "world" ? api.listWorlds(instanceId) : api.listServers(instanceId)).then((list) => autoJoinName(autoJoin, list)),
    null,
  );
  const shown = name ?? raw;
  return (
    <span className="play-chip">
      {autoJoin.kind === "world" ? <Globe size={12} aria-hidden /> : <Server size={12} aria-hidden />}
      {t(autoJoin.kind === "world" ? "play.autoJoinWorld" : "play.autoJoinServer", { name: shown })}
    </span>
  );
}
