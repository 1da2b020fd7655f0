// The play screen's two layouts around the same contents: the compact one (a header card, the stats
// and the cards in two columns) and the full one (the hero panel and the resizable card column).
import { Calendar, Clock, Layers, Package, X } from "lucide-react";
import type { ReactNode } from "react";
import type { Instance, ModpackStatus } from "../../api/types";
import { useLocale, useT } from "../../i18n";
import { CardColumns } from "./card_columns";
import type { useColumnWidth } from "./column_width";
import { shortDate } from "./play_chips";
import { formatPlaytime, versionText } from "./play_rules";
import { StatTile } from "./stat_tile";

/** What both layouts place, built once by the screen. */
export interface PlayContents {
  instance: Instance;
  busy: boolean;
  /** The instance's picture at a size. */
  image: (size: number) => ReactNode;
  button: ReactNode;
  notices: ReactNode;
  chips: ReactNode;
  signInHint: ReactNode;
  exitLine: ReactNode;
  cards: ReactNode[];
  onCancel: () => void;
}

export function PlayCompact({ contents, modStatus, playtimeHours }: { contents: PlayContents; modStatus: ModpackStatus | null; playtimeHours: boolean }) {
  const { instance, busy } = contents;
  const t = useT();
  const locale = useLocale();
  const lastPlayed = shortDate(instance.last_played, locale);
  return (
    <div className="play-view play-compact">
      <div className="card play-header">
        {contents.image(56)}
        <div className="play-header-text">
          <h1 className="play-name">{instance.name}</h1>
          {contents.chips}
        </div>
        <div className="play-header-actions">
          <div className="play-header-buttons">
            {contents.button}
            {busy && (
              <button type="button" className="icon-btn play-cancel" title={t("play.cancelDownload")} aria-label={t("play.cancelDownload")} onClick={contents.onCancel}>
                <X size={16} aria-hidden />
              </button>
            )}
          </div>
          {contents.signInHint}
          {contents.exitLine}
        </div>
      </div>
      <div className="play-stats">
        <StatTile icon={Clock} label={t("play.statsPlaytime")} value={formatPlaytime(instance.playtime_seconds, playtimeHours, t, locale)} />
        <StatTile icon={Package} label={t("play.statsPack")} value={modStatus?.installed_version ?? "—"} />
        <StatTile icon={Layers} label={t("play.statsVersion")} value={versionText(instance)} />
        <StatTile icon={Calendar} label={t("play.statsLastPlayed")} value={lastPlayed ?? "—"} />
      </div>
      {contents.notices}
      <CardColumns>{contents.cards}</CardColumns>
    </div>
  );
}

export function PlayFull({ contents, column, width }: { contents: PlayContents; column: ReturnType<typeof useColumnWidth>; width: number }) {
  const t = useT();
  return (
    <div className={`play-view play-full${column.dragging ? " play-dragging" : ""}`}>
      <div className="panel play-hero">
        <div className="play-hero-top">
          {contents.image(48)}
          <h1 className="play-name">{contents.instance.name}</h1>
        </div>
        {contents.chips}
        <div className="play-hero-bottom">
          {contents.notices}
          {contents.button}
          {contents.busy && (
            <button type="button" className="btn btn-ghost btn-sm" onClick={contents.onCancel}>
              {t("play.cancelDownload")}
            </button>
          )}
          {contents.signInHint}
          {contents.exitLine}
        </div>
      </div>
      <div className="play-resize" role="separator" aria-orientation="vertical" title={t("sidebar.resize")} onPointerDown={column.startDrag} />
      <div ref={column.column} className="play-column" style={{ width }}>
        {contents.cards}
      </div>
    </div>
  );
}
