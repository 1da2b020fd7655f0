// One world at full size: its picture, the seed to copy, six facts and the folder name, with
// play, datapacks, backup and export.
import { Archive, Boxes, Play, Skull, Sprout, Upload, X } from "lucide-react";
import { useId, useRef } from "react";
import { formatBytes } from "../../api/format_bytes";
import type { WorldRow } from "../../api/worlds";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { useLocale, useT } from "../../i18n";
import { worldsTexts } from "../../i18n/fixed_texts";
import { useWorldIconSrc, WorldIcon } from "./world_icon";
import { copySeed } from "./world_jobs";
import { detailDifficultyText, detailModeText, relativePlayTime, seedText } from "./world_rules";

export interface WorldDetailDialogProps {
  instanceId: string;
  world: WorldRow;
  canPlay: boolean;
  now: number;
  onPlay: () => void;
  /** Opens the world's datapacks; the detail has closed by then. */
  onDatapacks: () => void;
  onBackUp: () => void;
  onExport: () => void;
  onClose: () => void;
}

export function WorldDetailDialog(props: WorldDetailDialogProps) {
  const { instanceId, world } = props;
  const t = useT();
  const locale = useLocale();
  const titleId = useId();
  const src = useWorldIconSrc(instanceId, world);
  // What runs once the exit animation is over: the plain close, or the datapacks after it.
  const afterClose = useRef<"close" | "datapacks">("close");
  const { closing, close } = useDelayedClose(() => (afterClose.current === "datapacks" ? props.onDatapacks() : props.onClose()));
  const openDatapacks = () => {
    if (closing) return;
    afterClose.current = "datapacks";
    close();
  };

  const seed = seedText(world);
  const datapacks = world.datapack_count ?? 0;
  const facts: [string, string][] = [
    [t("worlds.factGameMode"), detailModeText(world, t)],
    [t("worlds.factDifficulty"), detailDifficultyText(world, t)],
    [t("worlds.factVersion"), world.version_name || t("worlds.unknown")],
    [t("worlds.factSize"), formatBytes(world.size_bytes, locale)],
    [t("worlds.factLastPlayed"), relativePlayTime(world.last_played, props.now, t, locale)],
    [t("worlds.factDatapacks"), datapacks > 0 ? String(datapacks) : t("worlds.none")],
  ];

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={640}>
      <div className="world-detail">
        <div className="world-detail-head">
          <div className="world-banner-bg" aria-hidden="true">
            <WorldIcon src={src} size={96} />
          </div>
          <WorldIcon src={src} size={96} className="world-detail-icon" />
          {world.hardcore && (
            <span className="world-hardcore-badge">
              <Skull size={12} aria-hidden="true" />
              {worldsTexts.hardcoreBadge}
            </span>
          )}
          <button type="button" className="icon-btn world-detail-close" title={t("common.close")} aria-label={t("common.close")} onClick={close}>
            <X size={16} aria-hidden="true" />
          </button>
          <h2 id={titleId} className="world-detail-name font-mc">
            {world.name}
          </h2>
        </div>
        <div className="world-detail-body">
          {seed !== null && (
            <button type="button" className="world-detail-seed" title={t("worlds.copySeed")} onClick={() => void copySeed(seed, t)}>
              <Sprout size={14} aria-hidden="true" />
              <span className="world-detail-seed-label">{t("worlds.seed")}</span>
              <span className="font-mono">{seed}</span>
            </button>
          )}
          <dl className="world-facts">
            {facts.map(([label, value]) => (
              <div key={label} className="world-fact">
                <dt className="text-muted">{label}</dt>
                <dd>{value}</dd>
              </div>
            ))}
          </dl>
          <p className="world-detail-folder font-mono text-muted">{world.folder}</p>
        </div>
        <div className="dialog-actions world-detail-actions">
          <button
            type="button"
            className="btn btn-primary"
            disabled={!props.canPlay}
            title={t("worlds.playTitle")}
            onClick={() => {
              props.onPlay();
              close();
            }}
          >
            <Play size={14} aria-hidden="true" />
            {t("worlds.play")}
          </button>
          <button type="button" className="btn btn-secondary" onClick={openDatapacks}>
            <Boxes size={14} aria-hidden="true" />
            {t("worlds.datapacks")}
          </button>
          <span className="world-detail-spacer" />
          <button type="button" className="btn btn-secondary" onClick={props.onBackUp}>
            <Archive size={14} aria-hidden="true" />
            {t("worlds.backUp")}
          </button>
          <button type="button" className="btn btn-secondary" onClick={props.onExport}>
            <Upload size={14} aria-hidden="true" />
            {t("worlds.export")}
          </button>
        </div>
      </div>
    </FrameDialog>
  );
}
