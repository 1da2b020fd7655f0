// The rules of the filter record that do not depend on drawing: the active count, the key that
// restarts a search, the "Updated within" choices and the steps that change several keys at once.
import type { ContentFilters } from "../../api/content_filters";

/** How many filters differ from the default set; `createdAfter` is never set here and never counts. */
export function activeFilterCount(filters: ContentFilters): number {
  const flags = [
    filters.sort !== null,
    filters.environment !== null,
    filters.openSource,
    filters.license !== null,
    filters.updatedAfter !== null,
    filters.allowAnyVersion,
    filters.allowAnyLoader,
  ];
  return (
    filters.categories.length + filters.gameVersions.length + filters.loaders.length + flags.filter(Boolean).length
  );
}

/** Any change of the filters changes this text, and with it the search. */
export function filterKey(filters: ContentFilters): string {
  return JSON.stringify(filters);
}

export type SortId = "relevance" | "downloads" | "follows" | "newest" | "updated";

const sortLabels: Record<SortId, string> = {
  relevance: "mods.filter.sortRelevance",
  downloads: "mods.filter.sortDownloads",
  follows: "mods.filter.sortFollows",
  newest: "mods.filter.sortNewest",
  updated: "mods.filter.sortUpdated",
};

/** The catalogue key of a sort's label; an id the kit does not know reads "Relevance". */
export function sortLabelKey(id: string): string {
  return Object.hasOwn(sortLabels, id) ? sortLabels[id as SortId] : sortLabels.relevance;
}

export type UpdatedWithinId = "any" | "week" | "month" | "quarter" | "year";

const daySeconds = 86_400;

export const updatedWithinChoices: readonly { id: UpdatedWithinId; labelKey: string; days: number | null }[] = [
  { id: "any", labelKey: "mods.filter.anyTime", days: null },
  { id: "week", labelKey: "mods.filter.dateWeek", days: 7 },
  { id: "month", labelKey: "mods.filter.dateMonth", days: 30 },
  { id: "quarter", labelKey: "mods.filter.dateQuarter", days: 90 },
  { id: "year", labelKey: "mods.filter.dateYear", days: 365 },
];

export const nowSeconds = () => Math.floor(Date.now() / 1000);

/** The `updatedAfter` a choice stores: now minus its span, or none for "Any time". */
export function updatedAfterFor(choice: UpdatedWithinId, now: number = nowSeconds()): number | null {
  const days = updatedWithinChoices.find((entry) => entry.id === choice)?.days ?? null;
  return days === null ? null : now - days * daySeconds;
}

/**
 * The choice shown for a stored moment. The moment was fixed when the choice was made, so a choice
 * is recognised for two days; later the drop-down reads "Any time" though the filter stays set.
 */
export function shownUpdatedWithin(updatedAfter: number | null, now: number = nowSeconds()): UpdatedWithinId {
  if (updatedAfter === null) return "any";
  for (const choice of updatedWithinChoices) {
    if (choice.days === null) continue;
    if (Math.abs(now - choice.days * daySeconds - updatedAfter) < 2 * daySeconds) return choice.id;
  }
  return "any";
}

/** The list with the item added, or removed when it was there. */
export function toggled(list: readonly string[], item: string): string[] {
  return list.includes(item) ? list.filter((entry) => entry !== item) : [...list, item];
}

/** "Any version" on forgets the chosen versions; off does not bring them back. */
export function withAnyVersion(filters: ContentFilters, on: boolean): ContentFilters {
  return on ? { ...filters, allowAnyVersion: true, gameVersions: [] } : { ...filters, allowAnyVersion: false };
}

export function withAnyLoader(filters: ContentFilters, on: boolean): ContentFilters {
  return on ? { ...filters, allowAnyLoader: true, loaders: [] } : { ...filters, allowAnyLoader: false };
}

/** Newest first, across every version and loader, in one step. */
export function newestReleased(filters: ContentFilters): ContentFilters {
  return { ...filters, sort: "newest", allowAnyVersion: true, allowAnyLoader: true };
}
