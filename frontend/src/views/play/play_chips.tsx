// The framed labels under the instance name, in their fixed order.
import { Box, Calendar, Clock, Layers, Share2, User, UserX } from "lucide-react";
import type { Instance, ModpackStatus } from "../../api/types";
import { formatDate, useLocale, useT } from "../../i18n";
import { AutoJoinChip } from "./auto_join_chip";
import { bareVersion, formatPlaytime, versionText } from "./play_rules";

export interface PlayChipsProps {
  instance: Instance;
  modStatus: ModpackStatus | null;
  overrideAccount: string | null;
  compact: boolean;
  showPlaytime: boolean;
  playtimeHours: boolean;
  shareable: boolean;
  pending: boolean;
  /** The "Shared" chip opens the share dialog. */
  onOpenShare?: () => void;
}

const packKeys: Readonly<Record<string, string>> = {
  modrinth: "play.modrinthModpack",
  curseforge: "play.curseforgeModpack",
  packwiz: "play.packwizModpack",
};

/** A date in the page's language ("29/12/26" in Portuguese); null when there is none. */
export function shortDate(value: unknown, locale: string): string | null {
  if (typeof value !== "string" || value === "") return null;
  return formatDate(value, locale, { dateStyle: "short" }) || null;
}

export function PlayChips(props: PlayChipsProps) {
  const t = useT();
  const locale = useLocale();
  const { instance, modStatus, compact } = props;
  const packKey = instance.featured === true ? "play.featuredPack" : (packKeys[instance.pack?.kind ?? ""] ?? "play.customInstance");
  const lastPlayed = shortDate(instance.last_played, locale);
  const sharedBy = typeof instance.shared_by === "string" && instance.shared_by !== "" ? instance.shared_by : null;

  return (
    <div className="play-chips">
      <span className="play-chip">
        <Box size={12} aria-hidden />
        {t(packKey)}
      </span>
      <span className="play-chip">
        <Layers size={12} aria-hidden />
        {versionText(instance)}
      </span>
      {instance.account_override && (
        <span className="play-chip">
          {props.overrideAccount ? <User size={12} aria-hidden /> : <UserX size={12} aria-hidden />}
          {props.overrideAccount ?? t("play.accountMissing")}
        </span>
      )}
      {instance.auto_join && <AutoJoinChip instanceId={instance.id} autoJoin={instance.auto_join} />}
      {!compact && props.showPlaytime && (
        <span className="play-chip">
          <Clock size={12} aria-hidden />
          {t("play.played", {
            time: formatPlaytime(instance.playtime_seconds, props.playtimeHours, t, locale),
          })}
        </span>
      )}
      {!compact && modStatus?.installed_version && (
        <span className="play-chip">{t("play.packChip", { version: bareVersion(modStatus.installed_version) })}</span>
      )}
      {!compact && lastPlayed && (
        <span className="play-chip">
          <Calendar size={12} aria-hidden />
          {t("play.lastPlayedChip", { date: lastPlayed })}
        </span>
      )}
      {props.shareable && instance.share != null && (
        <button type="button" className="play-chip play-chip-shared" onClick={props.onOpenShare}>
          <Share2 size={12} aria-hidden />
          {t("share.sharedChip")}
          {props.pending && <span className="share-dot" title={t("share.cardPending")} />}
        </button>
      )}
      {sharedBy && <span className="play-chip">{t("share.sharedByChip", { user: sharedBy })}</span>}
    </div>
  );
}
