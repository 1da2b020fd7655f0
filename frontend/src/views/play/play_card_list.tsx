// The cards beside the play button, in their order: quick settings, the server's players and the
// news when the instance shows them, the share while it can be shared, and the details.
import type { ReactNode } from "react";
import type { Instance } from "../../api/types";
import { QuickSettingsCard } from "../quick_settings";
import { NewsCard, ServerCard } from "./feed_cards";
import { DetailsCard, ShareCard } from "./instance_cards";
import type { PlayScreenProps } from "./play_props";
import { feedCards } from "./play_rules";

export function playCards(props: PlayScreenProps, instance: Instance, shareable: boolean, pending: boolean): ReactNode[] {
  const feeds = feedCards(instance, props.featuredEnabled);
  return [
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
    <DetailsCard key="details" instance={instance} modStatus={props.modStatus} />,
  ];
}
