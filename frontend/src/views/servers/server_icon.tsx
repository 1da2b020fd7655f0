// The server's picture (the live favicon, else the saved icon, else a symbol) with its reach dot.
// The saved icon is fetched on demand: in a row only while the row shows or nearly does.
import { Server } from "lucide-react";
import { useRef } from "react";
import { iconSource } from "./server_rules";
import type { ServerEntry, ServerState } from "./server_types";
import { useServerIcon } from "./use_server_icon";

function dotTone(state: ServerState): "online" | "offline" | "unknown" {
  if (state === undefined || state === "loading") return "unknown";
  return state.online ? "online" : "offline";
}

export interface ServerIconProps {
  instanceId: string;
  server: ServerEntry;
  state: ServerState;
  size: number;
  /** A row's icon, asked for while it shows; otherwise (the detail) at once. */
  inRow?: boolean;
}

export function ServerIcon({ instanceId, server, state, size, inRow = false }: ServerIconProps) {
  const box = useRef<HTMLSpanElement | null>(null);
  const favicon = iconSource(state !== undefined && state !== "loading" ? state.favicon : null);
  const saved = useServerIcon(instanceId, server, favicon === null, inRow ? box : undefined);
  const source = favicon ?? iconSource(saved);
  return (
    <span ref={box} className="server-icon" style={{ width: size, height: size }}>
      {source ? (
        <img className="pixelated" src={source} alt="" draggable={false} />
      ) : (
        <Server size={Math.round(size / 2)} aria-hidden="true" />
      )}
      <span className={`server-dot ${dotTone(state)}`} aria-hidden="true" />
    </span>
  );
}
