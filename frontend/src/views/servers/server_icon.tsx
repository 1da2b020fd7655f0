// The server's picture (the live favicon, else the saved icon, else a symbol) with its reach dot.
import { Server } from "lucide-react";
import { iconSource } from "./server_rules";
import type { ServerEntry, ServerState } from "./server_types";

function dotTone(state: ServerState): "online" | "offline" | "unknown" {
  if (state === undefined || state === "loading") return "unknown";
  return state.online ? "online" : "offline";
}

export function ServerIcon({ server, state, size }: { server: ServerEntry; state: ServerState; size: number }) {
  const favicon = state !== undefined && state !== "loading" ? state.favicon : null;
  const source = iconSource(favicon) ?? iconSource(server.icon);
  return (
    <span className="server-icon" style={{ width: size, height: size }}>
      {source ? (
        <img className="pixelated" src={source} alt="" draggable={false} />
      ) : (
        <Server size={Math.round(size / 2)} aria-hidden="true" />
      )}
      <span className={`server-dot ${dotTone(state)}`} aria-hidden="true" />
    </span>
  );
}
