// The server status and latest news cards of featured and feed-carrying instances.
import { Newspaper, Server } from "lucide-react";
import type { NewsItem, PlayerCount } from "../../api/commands.generated";
import { useT } from "../../i18n";
import { CardRefreshButton } from "./card_refresh_button";

export interface ServerCardProps {
  address: string;
  data: PlayerCount | null;
  error: boolean;
  onRefresh?: () => Promise<unknown>;
}

export function ServerCard({ address, data, error, onRefresh }: ServerCardProps) {
  const t = useT();
  const online = data?.main?.online === true;
  const queued = data?.queue?.online === true && (data.queue.players_online ?? 0) > 0;
  const pill = data ? t(online ? "servers.online" : "servers.statusOffline") : error ? t("serverCard.unavailable") : "…";
  let players: string;
  if (online) players = `${data?.main?.players_online ?? 0}${t("serverCard.slashOnline", { max: data?.main?.players_max ?? 0 })}`;
  else if (data) players = t("serverCard.serverOffline");
  else players = t(error ? "serverCard.statusUnavailable" : "serverCard.checkingStatus");

  return (
    <section className="card play-card server-card">
      <CardRefreshButton onRefresh={onRefresh} />
      <div className="play-card-head">
        <h2 className="play-card-title">
          <Server size={14} aria-hidden />
          {t("serverCard.title")}
        </h2>
        <span className={`status-pill${online ? " status-pill-on" : ""}`}>{pill}</span>
      </div>
      <div className="server-address font-mono" title={address}>
        {address}
      </div>
      <div className="server-players">{players}</div>
      {queued && <div className="text-muted">{t("serverCard.inQueue", { count: data?.queue?.players_online ?? 0 })}</div>}
    </section>
  );
}

export interface NewsCardProps {
  news: NewsItem | null;
  error: boolean;
  onRefresh?: () => Promise<unknown>;
}

export function NewsCard({ news, error, onRefresh }: NewsCardProps) {
  const t = useT();
  const title = typeof news?.title === "string" ? news.title : "";
  const body = typeof news?.body === "string" ? news.body : "";
  const empty = title === "" && body === "";
  return (
    <section className="card play-card news-card">
      <CardRefreshButton onRefresh={onRefresh} />
      <div className="play-card-head">
        <h2 className="play-card-title">
          <Newspaper size={14} aria-hidden />
          {t("newsCard.title")}
        </h2>
      </div>
      {empty ? (
        <p className="text-muted news-status">{t(error ? "newsCard.unavailable" : "newsCard.loading")}</p>
      ) : (
        <>
          <div className="news-title">{title}</div>
          {/* Plain text with its line breaks: the feed is not trusted as markup. */}
          <div className="news-body">{body}</div>
        </>
      )}
    </section>
  );
}
