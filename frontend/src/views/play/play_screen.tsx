// The home screen of the selected instance: its name, picture and facts, the play button with
// the launch progress, and the column of cards beside it (or below it in the compact layout).
import { Calendar, Clock, Layers, Package, TriangleAlert, X } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import * as api from "../../api";
import type { Instance, InstanceProgress, LauncherSettings, ModpackStatus, NewsItem, PlayerCount, QuickPlay } from "../../api/types";
import { toast } from "../../components/toasts";
import { useLocale, useT } from "../../i18n";
import { iconSource, InstanceImage, instanceIcon } from "../instances/instance_image";
import { pinnedQuickSettings, QuickSettingsCard } from "../quick_settings";
import { CardColumns } from "./card_columns";
import { shownColumnWidth, useColumnWidth } from "./column_width";
import { NewsCard, ServerCard } from "./feed_cards";
import { DetailsCard, ShareCard } from "./instance_cards";
import { NoticeArea } from "./notice_area";
import { PlayButton } from "./play_button";
import { PlayChips, shortDate } from "./play_chips";
import {
  failureSummary,
  feedCards,
  formatPlaytime,
  isShareable,
  isShared,
  missingCount,
  percentage,
  playChoice,
  stageLabel,
  versionText,
} from "./play_rules";
import { StatTile } from "./stat_tile";
import "./play.css";

export interface PlayScreenProps {
  instance: Instance | null;
  busy: boolean;
  running: boolean;
  progress: InstanceProgress | null;
  canPlay: boolean;
  modStatus: ModpackStatus | null;
  locked: boolean;
  notInstalled: boolean;
  showPlaytime: boolean;
  playtimeHours: boolean;
  featuredEnabled: boolean;
  players: PlayerCount | null;
  playersError: boolean;
  playerCountAddress: string;
  news: NewsItem | null;
  newsError: boolean;
  onRefreshPlayers?: () => Promise<unknown>;
  onRefreshNews?: () => Promise<unknown>;
  onPlay: (quickPlay?: QuickPlay | null) => void;
  onUpdate: () => void;
  onStop: () => void;
  onCancel: () => void;
  /** Downloads the pack's missing files again. */
  onRetryMissing?: () => void;
  onSaveInstance: (instance: Instance) => void;
  onShareChanged?: () => void;
  /** Opens the share dialog for the instance shown. */
  onOpenShare?: () => void;
  onOpenSettings?: () => void;
  launcherSettings: LauncherSettings | null;
  overrideAccount: string | null;
  compact: boolean;
  /** The code the instance's last run crashed with, when it did. */
  exitCode?: number | null;
  /** The player stopped the instance's last run. */
  stopped?: boolean;
}

/** Whether the shared pack has unpublished changes; false until known and on failure. */
function usePending(instance: Instance | null): boolean {
  const [pending, setPending] = useState<{ key: string; value: boolean } | null>(null);
  const key = instance && isShareable(instance) && isShared(instance) ? `${instance.id}\n${JSON.stringify(instance.share)}` : null;
  useEffect(() => {
    if (key === null || !instance) return;
    let current = true;
    api.sharePendingChanges(instance.id).then(
      (value) => {
        if (current) setPending({ key, value: value === true });
      },
      () => undefined,
    );
    return () => {
      current = false;
    };
  }, [key]); // The key names the instance and its share record.
  return key !== null && pending?.key === key ? pending.value : false;
}

export function PlayScreen(props: PlayScreenProps) {
  const t = useT();
  const locale = useLocale();
  const { instance } = props;
  const pending = usePending(instance);
  const column = useColumnWidth();

  if (!instance) {
    return (
      <div className="play-loading text-muted">
        <span>{t("play.loadingInstance")}</span>
      </div>
    );
  }

  const { busy, running, progress, modStatus, compact } = props;
  const choice = playChoice({ instance, modStatus, locked: props.locked, notInstalled: props.notInstalled, running, busy, pending });
  const shareable = isShareable(instance);
  const feeds = feedCards(instance, props.featuredEnabled);
  const stage = stageLabel(progress, instance.loader, t);
  const percent = percentage(progress);
  const picture = instanceIcon(instance.icon);
  const missing = busy || running ? 0 : missingCount(modStatus);

  const button = (
    <PlayButton
      busy={busy}
      running={running}
      canPlay={props.canPlay}
      updateAvailable={choice.offerUpdate}
      notInstalled={props.notInstalled}
      autoJoin={instance.auto_join ?? null}
      onPlay={props.onPlay}
      onUpdate={props.onUpdate}
      onStop={props.onStop}
      onCancel={props.onCancel}
      stageLabel={stage}
      size={compact ? "md" : "lg"}
    />
  );
  const notices = (
    <NoticeArea
      busy={busy}
      diverged={choice.diverged}
      updateAvailable={choice.updateAvailable}
      locked={props.locked}
      modStatus={modStatus}
      progress={progress}
      stageLabel={stage}
      percent={percent}
      onShareManage={props.onOpenShare}
      missing={missing}
      onRetryMissing={props.onRetryMissing}
      onMissingDetails={modStatus ? () => toast(failureSummary(modStatus, t), "error") : undefined}
    />
  );
  const chips = (
    <PlayChips
      instance={instance}
      modStatus={modStatus}
      overrideAccount={props.overrideAccount}
      compact={compact}
      showPlaytime={props.showPlaytime}
      playtimeHours={props.playtimeHours}
      shareable={shareable}
      pending={pending}
      onOpenShare={props.onOpenShare}
    />
  );
  const signInHint = !props.canPlay && <p className="play-hint text-muted">{t("play.signInToPlay")}</p>;
  const ended = !busy && !running;
  const exitLine = ended && props.stopped ? (
    <p className="play-exit play-exit-stopped text-muted" role="status">
      {t("play.gameStopped")}
    </p>
  ) : (
    ended &&
    props.exitCode != null && (
      <p className="play-exit text-danger" role="status">
        <TriangleAlert size={14} aria-hidden />
        {t("play.exitedWithCode", { code: props.exitCode })}
      </p>
    )
  );

  const cards: ReactNode[] = [
    <QuickSettingsCard
      key="quick"
      instance={instance}
      settings={props.launcherSettings}
      onSaveInstance={props.onSaveInstance}
      onOpenSettings={props.onOpenSettings}
    />,
    feeds.server && (
      <ServerCard key="server" address={props.playerCountAddress} data={props.players} error={props.playersError} onRefresh={props.onRefreshPlayers} />
    ),
    feeds.news && <NewsCard key="news" news={props.news} error={props.newsError} onRefresh={props.onRefreshNews} />,
    shareable && <ShareCard key="share" instance={instance} pending={pending} onOpen={props.onOpenShare} />,
    <DetailsCard key="details" instance={instance} modStatus={modStatus} />,
  ];

  const image = (size: number) => (
    <InstanceImage value={picture} src={iconSource(picture)} width={size} height={size} className="play-icon" />
  );

  if (compact) {
    const lastPlayed = shortDate(instance.last_played, locale);
    return (
      <div className="play-view play-compact">
        <div className="card play-header">
          {image(56)}
          <div className="play-header-text">
            <h1 className="play-name">{instance.name}</h1>
            {chips}
          </div>
          <div className="play-header-actions">
            <div className="play-header-buttons">
              {button}
              {busy && (
                <button type="button" className="icon-btn play-cancel" title={t("play.cancelDownload")} aria-label={t("play.cancelDownload")} onClick={props.onCancel}>
                  <X size={16} aria-hidden />
                </button>
              )}
            </div>
            {signInHint}
            {exitLine}
          </div>
        </div>
        <div className="play-stats">
          <StatTile icon={Clock} label={t("play.statsPlaytime")} value={formatPlaytime(instance.playtime_seconds, props.playtimeHours, t, locale)} />
          <StatTile icon={Package} label={t("play.statsPack")} value={modStatus?.installed_version ?? "—"} />
          <StatTile icon={Layers} label={t("play.statsVersion")} value={versionText(instance)} />
          <StatTile icon={Calendar} label={t("play.statsLastPlayed")} value={lastPlayed ?? "—"} />
        </div>
        {notices}
        <CardColumns>{cards}</CardColumns>
      </div>
    );
  }

  const width = shownColumnWidth(column.width, pinnedQuickSettings(instance).length > 0);
  return (
    <div className={`play-view play-full${column.dragging ? " play-dragging" : ""}`}>
      <div className="panel play-hero">
        <div className="play-hero-top">
          {image(48)}
          <h1 className="play-name">{instance.name}</h1>
        </div>
        {chips}
        <div className="play-hero-bottom">
          {notices}
          {button}
          {busy && (
            <button type="button" className="btn btn-ghost btn-sm" onClick={props.onCancel}>
              {t("play.cancelDownload")}
            </button>
          )}
          {signInHint}
          {exitLine}
        </div>
      </div>
      <div className="play-resize" role="separator" aria-orientation="vertical" title={t("sidebar.resize")} onPointerDown={column.startDrag} />
      <div ref={column.column} className="play-column" style={{ width }}>
        {cards}
      </div>
    </div>
  );
}
