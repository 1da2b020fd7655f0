// The home screen of the selected instance: its name, picture and facts, the play button with
// the launch progress, and the column of cards beside it (or below it in the compact layout).
import { useEffect, useState } from "react";
import * as api from "../../api";
import type { Instance } from "../../api/types";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";
import { iconSource, InstanceImage, instanceIcon } from "../instances/instance_image";
import { pinnedQuickSettings } from "../quick_settings";
import { shownColumnWidth, useColumnWidth } from "./column_width";
import { NoticeArea } from "./notice_area";
import { PlayButton } from "./play_button";
import { playCards } from "./play_card_list";
import { PlayChips } from "./play_chips";
import { PlayExitLine } from "./play_exit_line";
import { PlayCompact, PlayFull, type PlayContents } from "./play_layouts";
import type { PlayScreenProps } from "./play_props";
import { failureSummary, isShareable, isShared, missingCount, percentage, playChoice, stageLabel } from "./play_rules";
import "./play.css";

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
  const contents: PlayContents = {
    instance,
    busy,
    image: (size) => <InstanceImage value={picture} src={iconSource(picture)} width={size} height={size} className="play-icon" />,
    button,
    notices,
    chips,
    signInHint: !props.canPlay && <p className="play-hint text-muted">{t("play.signInToPlay")}</p>,
    exitLine: <PlayExitLine ended={!busy && !running} stopped={props.stopped} exitCode={props.exitCode} />,
    cards: playCards(props, instance, shareable, pending),
    onCancel: props.onCancel,
  };

  if (compact) return <PlayCompact contents={contents} modStatus={modStatus} playtimeHours={props.playtimeHours} />;
  const width = shownColumnWidth(column.width, pinnedQuickSettings(instance).length > 0);
  return <PlayFull contents={contents} column={column} width={width} />;
}
