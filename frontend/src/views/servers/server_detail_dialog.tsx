// A server's detail: its picture and address, the whole message of the day and its facts.
import { Pencil, Play, WifiOff, X } from "lucide-react";
import { useId, useRef } from "react";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { serversTexts } from "../../i18n/fixed_texts";
import { formatMotd } from "./motd";
import { MotdText } from "./motd_text";
import { ServerIcon } from "./server_icon";
import type { ServerEntry, ServerState } from "./server_types";

export interface ServerDetailDialogProps {
  instanceId: string;
  server: ServerEntry;
  state: ServerState;
  canPlay: boolean;
  onJoin: () => void;
  /** Runs once the detail has closed. */
  onEdit: () => void;
  onClose: () => void;
}

function Fact({ label, value }: { label: string; value: string }) {
  return (
    <div className="server-fact">
      <span className="server-fact-label text-muted">{label}</span>
      <span className="server-fact-value">{value}</span>
    </div>
  );
}

export function ServerDetailDialog({ instanceId, server, state, canPlay, onJoin, onEdit, onClose }: ServerDetailDialogProps) {
  const t = useT();
  const titleId = useId();
  const editing = useRef(false);
  const { closing, close } = useDelayedClose(() => {
    onClose();
    if (editing.current) onEdit();
  });
  const status = state !== undefined && state !== "loading" ? state : null;

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={520}>
      <div className="dialog-head server-detail-head">
        <ServerIcon instanceId={instanceId} server={server} state={state} size={64} />
        <div className="server-detail-names">
          <div className="server-row-name">
            <h2 id={titleId} className="dialog-title server-detail-title">
              {server.name}
            </h2>
            {server.featured && <span className="server-tag">{t("servers.featured")}</span>}
          </div>
          <span className="server-ip font-mono text-muted">{server.ip}</span>
        </div>
        <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={close}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      <div className="dialog-body server-detail-body">
        <section className="server-motd-box">
          <h3 className="server-box-title text-muted">{t("servers.motd")}</h3>
          {state === "loading" ? (
            <span className="text-muted">{t("servers.pinging")}</span>
          ) : status?.online ? (
            status.motd === "" ? (
              <span className="motd font-mc">{serversTexts.emptyMotd}</span>
            ) : (
              <MotdText className="motd-full" runs={formatMotd(status.motd)} />
            )
          ) : (
            <span className="server-offline text-muted">
              <WifiOff size={14} aria-hidden="true" />
              {t("servers.offline")}
            </span>
          )}
        </section>
        {status && (
          <div className="server-facts">
            <Fact
              label={t("servers.statStatus")}
              value={status.online ? t("servers.onlinePing", { ms: status.ping_ms }) : t("servers.statusOffline")}
            />
            {status.online && <Fact label={t("servers.statPlayers")} value={`${status.players_online} / ${status.players_max}`} />}
            {status.version ? <Fact label={t("servers.statVersion")} value={status.version} /> : null}
          </div>
        )}
      </div>
      <div className="dialog-actions server-detail-actions">
        {!server.featured && (
          <button
            type="button"
            className="btn btn-secondary"
            onClick={() => {
              editing.current = true;
              close();
            }}
          >
            <Pencil size={14} aria-hidden="true" />
            {t("common.edit")}
          </button>
        )}
        <button
          type="button"
          className="btn btn-primary"
          disabled={!canPlay}
          onClick={() => {
            onJoin();
            close();
          }}
        >
          <Play size={14} aria-hidden="true" />
          {t("servers.joinServer")}
        </button>
      </div>
    </FrameDialog>
  );
}
