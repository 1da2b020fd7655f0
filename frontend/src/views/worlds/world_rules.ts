// What the worlds screen derives from a world row: its labels, its last play as a relative time,
// its seed text, and which worlds the filters keep in what order.
import type { WorldRow } from "../../api/worlds";
import type { Instance } from "../../api/types";
import type { TFunction } from "../../i18n";
import { formatDate, formatTimeAgo } from "../../i18n/formats";

const modeKeys = ["worlds.mode.survival", "worlds.mode.creative", "worlds.mode.adventure", "worlds.mode.spectator"];
const difficultyKeys = ["worlds.diff.peaceful", "worlds.diff.easy", "worlds.diff.normal", "worlds.diff.hard"];

const known = (value: number | undefined): value is number => typeof value === "number" && value >= 0;

/** The card's mode chip: null for an unknown mode, "?" for a value past the known ones. */
export function cardModeText(world: WorldRow, t: TFunction): string | null {
  if (!known(world.game_mode)) return null;
  const key = modeKeys[world.game_mode];
  return key ? t(key) : "?";
}

/** The card's difficulty: none for hardcore worlds (their badge says it) and for unknown values. */
export function cardDifficultyText(world: WorldRow, t: TFunction): string | null {
  if (world.hardcore || !known(world.difficulty)) return null;
  const key = difficultyKeys[world.difficulty];
  return key ? t(key) : null;
}

export function detailModeText(world: WorldRow, t: TFunction): string {
  const key = known(world.game_mode) ? modeKeys[world.game_mode] : undefined;
  return t(key ?? "worlds.unknown");
}

export function detailDifficultyText(world: WorldRow, t: TFunction): string {
  if (world.hardcore) return t("worlds.hardcore");
  const key = known(world.difficulty) ? difficultyKeys[world.difficulty] : undefined;
  return t(key ?? "worlds.unknown");
}

/** The game-mode filter's choices besides `all`. */
export const modeFilters = ["0", "1", "2", "3"] as const;
export type ModeFilter = "all" | (typeof modeFilters)[number];
export const modeFilterKey = (mode: (typeof modeFilters)[number]) => modeKeys[Number(mode)];

const minute = 60_000;

/** The last play from `now`: minutes, hours, days ago, then the date, all in the page's language. */
export function relativePlayTime(lastPlayed: number | null | undefined, now: number, t: TFunction, locale: string): string {
  if (!lastPlayed) return t("worlds.time.never");
  const minutes = Math.floor((now - lastPlayed) / minute);
  if (minutes < 1) return t("worlds.time.justNow");
  if (minutes < 30 * 24 * 60) return formatTimeAgo(lastPlayed, now, locale, "minute", "short");
  return formatDate(lastPlayed, locale, { dateStyle: "medium" });
}

/**
 * The seed as shown and copied. The exact text when the back end sent it: a decoded `seed` has
 * only 53 bits, so most seeds would read as another number and give another world.
 */
export function seedText(world: WorldRow): string | null {
  if (typeof world.seed_text === "string" && world.seed_text !== "") return world.seed_text;
  return typeof world.seed === "number" && Number.isFinite(world.seed) ? String(world.seed) : null;
}

export interface WorldFilters {
  search: string;
  mode: ModeFilter;
  starredOnly: boolean;
}

/** The worlds the filters keep, starred first, then the most recently played first. */
export function visibleWorlds(worlds: readonly WorldRow[], filters: WorldFilters): WorldRow[] {
  const query = filters.search.trim().toLowerCase();
  return worlds
    .filter((world) => !filters.starredOnly || world.starred === true)
    .filter((world) => filters.mode === "all" || String(world.game_mode) === filters.mode)
    .filter((world) => query === "" || world.name.toLowerCase().includes(query))
    .sort((a, b) => Number(b.starred === true) - Number(a.starred === true) || (b.last_played ?? 0) - (a.last_played ?? 0));
}

/**
 * The instance without its quick-play target when that target is the deleted world; null when
 * the target names something else and the record stays as it is.
 */
export function withoutWorldAutoJoin(instance: Instance, folder: string): Instance | null {
  const target = instance.auto_join;
  if (target?.kind !== "world" || target.folder !== folder) return null;
  return { ...instance, auto_join: null };
}
