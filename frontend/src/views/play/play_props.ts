// What the root hands to the play screen: the instance, its run and launch state, its feeds and
// what the screen's buttons and cards call.
import type { Instance, InstanceProgress, LauncherSettings, ModpackStatus, NewsItem, PlayerCount, QuickPlay } from "../../api/types";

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
