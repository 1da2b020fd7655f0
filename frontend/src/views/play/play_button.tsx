// The big button: stop while the game runs, cancel while it is being prepared, else update,
// install or play.
import { Download, Loader2, Play, RefreshCw, Square, X } from "lucide-react";
import { useState } from "react";
import type { QuickPlay } from "../../api/types";
import { useT } from "../../i18n";

export interface PlayButtonProps {
  busy: boolean;
  running: boolean;
  canPlay: boolean;
  updateAvailable: boolean;
  notInstalled: boolean;
  autoJoin: QuickPlay | null;
  onPlay: (quickPlay?: QuickPlay | null) => void;
  onUpdate: () => void;
  onStop: () => void;
  onCancel: () => void;
  stageLabel: string;
  size?: "lg" | "md";
}

export function PlayButton(props: PlayButtonProps) {
  const t = useT();
  const [hovered, setHovered] = useState(false);
  const { busy, running, canPlay, updateAvailable, notInstalled, autoJoin, size = "lg" } = props;
  const className = `play-button play-button-${size}`;
  const hover = { onMouseEnter: () => setHovered(true), onMouseLeave: () => setHovered(false) };

  if (running) {
    return (
      <button type="button" className={`${className} play-button-running`} onClick={props.onStop} {...hover}>
        {hovered ? <Square size={18} aria-hidden /> : <span className="play-dot pulse" aria-hidden />}
        {hovered ? t("play.stopGame") : t("sidebar.gameRunning")}
      </button>
    );
  }
  if (busy) {
    return (
      <button type="button" className={`${className} play-button-busy`} onClick={props.onCancel} {...hover}>
        {hovered ? <X size={18} aria-hidden /> : <Loader2 size={18} className="spin" aria-hidden />}
        {hovered ? t("play.cancelDownload") : `${props.stageLabel}…`}
      </button>
    );
  }
  if (updateAvailable) {
    return (
      <button type="button" className={`${className} play-button-update`} disabled={!canPlay} onClick={props.onUpdate}>
        <RefreshCw size={18} aria-hidden />
        {t("play.update")}
      </button>
    );
  }
  const label = notInstalled ? t("play.install") : autoJoin ? t("play.playJoin") : t("play.play");
  return (
    <button
      type="button"
      className={`${className} vizad-btn`}
      disabled={!canPlay}
      onClick={() => (autoJoin ? props.onPlay(autoJoin) : props.onPlay())}
    >
      {notInstalled ? <Download size={18} aria-hidden /> : <Play size={18} aria-hidden />}
      {label}
    </button>
  );
}
