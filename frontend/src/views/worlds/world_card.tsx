// One world in the grid: its banner (the detail opens from it by pointer, and from the name by
// either), its facts, the seed to copy, and play, datapacks and the "More" menu.
import { Boxes, EllipsisVertical, Play } from "lucide-react";
import { useRef, useState } from "react";
import { formatBytes } from "../../api/format_bytes";
import type { WorldRow } from "../../api/worlds";
import { placePopup } from "../../components/widgets";
import { useLocale, useT } from "../../i18n";
import { cardDifficultyText, cardModeText, relativePlayTime, seedText } from "./world_rules";
import { WorldBanner } from "./world_banner";
import { useWorldIconSrc } from "./world_icon";
import { copySeed } from "./world_jobs";
import { WorldMenu, worldMenuHeight, type WorldMenuPlace } from "./world_menu";

export interface WorldCardProps {
  instanceId: string;
  world: WorldRow;
  canPlay: boolean;
  /** The time the relative "last played" is counted from. */
  now: number;
  onOpen: () => void;
  onStar: () => void;
  onPlay: () => void;
  onDatapacks: () => void;
  onBackUp: () => void;
  onDownload: () => void;
  onOpenFolder: () => void;
  onDelete: () => void;
}

export function WorldCard(props: WorldCardProps) {
  const { instanceId, world, onOpen } = props;
  const t = useT();
  const locale = useLocale();
  const src = useWorldIconSrc(instanceId, world);
  const moreButton = useRef<HTMLButtonElement | null>(null);
  const [menu, setMenu] = useState<WorldMenuPlace | null>(null);

  const mode = cardModeText(world, t);
  const difficulty = cardDifficultyText(world, t);
  const seed = seedText(world);
  const datapacks = world.datapack_count ?? 0;

  const toggleMenu = () => {
    if (menu) {
      setMenu(null);
      return;
    }
    const rect = moreButton.current?.getBoundingClientRect();
    if (rect) setMenu({ ...placePopup(rect, worldMenuHeight), right: window.innerWidth - rect.right });
  };

  return (
    <article className="world-card">
      <WorldBanner world={world} src={src} onOpen={onOpen} onStar={props.onStar} />
      <div className="world-card-body">
        <button type="button" className="world-card-name font-mc" onClick={onOpen}>
          {world.name}
        </button>
        <div className="world-card-facts text-muted">
          {mode !== null && <span className="world-chip">{mode}</span>}
          {difficulty !== null && <span className="world-difficulty">{difficulty}</span>}
          {world.version_name && <span className="world-version">· {world.version_name}</span>}
        </div>
        {seed !== null && (
          <button
            type="button"
            className="world-seed font-mono"
            title={t("worlds.copySeed")}
            onClick={(event) => {
              event.stopPropagation();
              void copySeed(seed, t);
            }}
          >
            {seed}
          </button>
        )}
        <div className="world-card-meta text-muted">
          <span className="world-last-played">{relativePlayTime(world.last_played, props.now, t, locale)}</span>
          <span className="world-size">{formatBytes(world.size_bytes, locale)}</span>
        </div>
        <div className="world-card-actions">
          <button type="button" className="btn btn-sm btn-primary" title={t("worlds.playTitle")} disabled={!props.canPlay} onClick={props.onPlay}>
            <Play size={14} aria-hidden="true" />
            {t("worlds.play")}
          </button>
          <button type="button" className="btn btn-sm btn-secondary" onClick={props.onDatapacks}>
            <Boxes size={14} aria-hidden="true" />
            {t("worlds.datapacks")}
            {datapacks > 0 && <span className="world-count-badge">{datapacks}</span>}
          </button>
          <button
            ref={moreButton}
            type="button"
            className="icon-btn world-more"
            title={t("worlds.more")}
            aria-label={t("worlds.moreNamed", { name: world.name })}
            aria-haspopup="menu"
            aria-expanded={menu !== null}
            onClick={toggleMenu}
          >
            <EllipsisVertical size={16} aria-hidden="true" />
          </button>
        </div>
      </div>
      {menu && (
        <WorldMenu
          place={menu}
          anchor={moreButton.current}
          onClose={() => setMenu(null)}
          onBackUp={props.onBackUp}
          onDownload={props.onDownload}
          onOpenFolder={props.onOpenFolder}
          onDelete={props.onDelete}
        />
      )}
    </article>
  );
}
