// The browser's decisions and derived values: the providers offered, result items and home lists,
// the search page cursor, the compact counts, the provider pages, the materials text, the formats
// offered for a download and the order in which Escape acts. Plain functions, so that a table can
// walk them.
import type { SchematicHome } from "../../../api/commands.generated";
import type { ContentFilters } from "../../../api/content_filters";
import type { SchematicsStatus } from "../../../api/types";
import { activeFilterCount } from "../../../components/browse";
import { targetFormats } from "../formats";
import type { InstalledSchematic } from "../schematic_rules";
import type { HomeLists, Material, ProviderEntry, SchematicCard, SchematicDetail, SchematicHit } from "./browser_types";
import { formatCompact, formatDate } from "../../../i18n/formats";

export const defaultProvider = "createmod";
export const watchedProvider = "minecraft-schematics";

/** The enabled providers of a `schematics_status` answer, in its order; an empty label is the id. */
export function readProviders(support: SchematicsStatus): ProviderEntry[] {
  return support.providers
    .filter((entry) => entry.enabled)
    .map(({ id, label, enabled, formats, native_formats, recommended_format }) => ({
      id,
      label: label || id,
      enabled,
      formats,
      native_formats,
      recommended_format,
    }));
}

/** The current provider, or the first offered one when it is not offered. */
export function offeredProvider(current: string, providers: readonly ProviderEntry[]): string {
  if (providers.length === 0 || providers.some((entry) => entry.id === current)) return current;
  return providers[0].id;
}

/** A card as a result item of the browse kit. */
export function cardToHit(card: SchematicCard, provider: string): SchematicHit {
  const { categories } = card;
  const description = card.description ? card.description : categories.slice(0, 3).join(" · ");
  return {
    project_id: card.name,
    slug: card.web_url ? card.web_url : card.name,
    title: card.title ? card.title : card.name,
    description,
    icon_url: card.featured_image,
    downloads: card.downloads,
    author: card.author ?? "",
    project_type: "schematic",
    versions: [],
    categories,
    source: card.provider ? card.provider : provider,
    formats: card.formats,
  };
}

/** Cards of an answer as result rows of this provider. */
export const cards = (list: readonly SchematicCard[], provider: string): SchematicHit[] => list.map((card) => cardToHit(card, provider));

export function homeOf(answer: SchematicHome, provider: string): HomeLists {
  return { provider, trending: cards(answer.trending, provider), latest: cards(answer.latest, provider), highest: cards(answer.highest, provider) };
}

export const failedHome = (provider: string): HomeLists => ({ provider, trending: [], latest: [], highest: [], failed: true });

/** The provider's home lists: asked for, shown, or failed and stepped aside. */
export function homeShown(home: HomeLists | null, provider: string): "loading" | "shown" | "failed" {
  if (home === null || home.provider !== provider) return "loading";
  return home.failed === true ? "failed" : "shown";
}

/** The home lists are asked for on the search's home, once per provider, never for a single page. */
export const needsHome = (homeMode: boolean, single: boolean, home: HomeLists | null, provider: string) =>
  homeMode && !single && !(home && home.provider === provider);

/** The item of the detail opened on an installed schematic. */
export function installedToHit(row: InstalledSchematic): SchematicHit {
  const id = row.project_id ?? "";
  return {
    project_id: id,
    slug: row.web_url ? row.web_url : id,
    title: row.title,
    description: row.description ?? "",
    icon_url: row.image_url ?? null,
    downloads: 0,
    author: row.author ?? "",
    project_type: "schematic",
    versions: [],
    categories: [],
    source: row.source ? row.source : defaultProvider,
    formats: [row.format],
  };
}

/** The content filters with the provider's own two, as the browser holds them. */
export interface SchematicFilterState {
  filters: ContentFilters;
  theme: string;
  size: string;
}

export function schematicFilterCount({ filters, theme, size }: SchematicFilterState): number {
  return activeFilterCount(filters) + (theme !== "" ? 1 : 0) + (size !== "" ? 1 : 0);
}

/** Nothing searched and nothing filtered: the home lists stand above the results. */
export function isHomeMode(query: string, state: SchematicFilterState): boolean {
  return query.trim() === "" && schematicFilterCount(state) === 0;
}

// The content filters carry the schematic choices: one category, one game version and, in the
// loaders list, one Create version.
export const chosenCategory = (filters: ContentFilters) => filters.categories[0] ?? "";
export const chosenMcVersion = (filters: ContentFilters) => filters.gameVersions[0] ?? "";
export const chosenCreateVersion = (filters: ContentFilters) => filters.loaders[0] ?? "";

/** The `params` of `schematics_search`. */
export function searchParams(query: string, state: SchematicFilterState, page: number) {
  const home = isHomeMode(query, state);
  const { filters } = state;
  return {
    query: query.trim(),
    sort: home ? "trending" : (filters.sort ?? "best_match"),
    category: chosenCategory(filters) || "all",
    mc_version: chosenMcVersion(filters) || "all",
    create_version: chosenCreateVersion(filters) || "all",
    theme: state.theme,
    size: state.size,
    page,
  };
}

/** Which page the next fetch asks for; the home lists already show page 1 of the trending order. */
export interface PageCursor {
  key: string;
  next: number;
}

export function cursorKey(query: string, state: SchematicFilterState, filterKey: string): string {
  return JSON.stringify([isHomeMode(query, state), query.trim(), filterKey, state.theme, state.size]);
}

export function pageToAsk(cursor: PageCursor | null, key: string, firstPage: boolean, home: boolean): number {
  const start = home ? 2 : 1;
  if (firstPage || cursor === null || cursor.key !== key) return start;
  return cursor.next;
}

/** Views, downloads and block counts: 999, 1.5k, 12k. */
export function compactCount(count: number, locale: string): string {
  return formatCompact(count, locale);
}

export interface ProviderSites {
  createmod: string;
  "minecraft-schematics": string;
  abfielder: string;
}

const trimSlash = (site: string) => site.replace(/\/+$/, "");
const isWebAddress = (text: string | null | undefined): text is string => typeof text === "string" && /^https?:\/\//i.test(text);

/** The schematic's page at its provider; null when the provider's site is not configured. */
export function providerPageUrl(provider: string, id: string, webUrl: string | null | undefined, sites: ProviderSites): string | null {
  const encoded = encodeURIComponent(id);
  if (provider === "createmod") {
    if (isWebAddress(webUrl)) return webUrl;
    return sites.createmod ? `${trimSlash(sites.createmod)}/schematics/${encoded}` : null;
  }
  if (provider === "minecraft-schematics") {
    const site = sites["minecraft-schematics"];
    return site ? `${trimSlash(site)}/schematic/${encoded}/` : null;
  }
  if (provider === "abfielder") {
    return sites.abfielder ? `${trimSlash(sites.abfielder)}/Products/ProductDetails.php?id=${encoded}` : null;
  }
  return null;
}

/** The block icon's address, or null for the generic icon. */
export function blockIconUrl(service: string, blockId: string | null | undefined): string | null {
  if (!service || !blockId) return null;
  return `${trimSlash(service)}/api/v1/blocks/${encodeURIComponent(blockId)}/icon?size=64`;
}

/** "Copy list": one line per material. */
export function materialsText(materials: readonly Material[]): string {
  return materials
    .map((material) => {
      const count = material.count > 0 ? `${material.count}× ` : "";
      const id = material.block_id ? ` (${material.block_id})` : "";
      return `- ${count}${material.name}${id}`;
    })
    .join("\n");
}

/** The upload date as day, short month and year in the page's language; the raw text when it is not a date. */
export function uploadDate(raw: string, locale: string): string {
  if (raw.trim() === "") return raw;
  return formatDate(raw, locale, { day: "numeric", month: "short", year: "numeric" }) || raw;
}

export interface EscapeSituation {
  /** The add-content browser opened for a required mod is on screen. */
  suspended: boolean;
  watcherOpen: boolean;
  choosingFormat: boolean;
  detailOpen: boolean;
  /** The dialog was opened on an installed schematic: its detail is the whole dialog. */
  openedOnInitial: boolean;
}

export type EscapeAction = "ignore" | "close-watcher" | "cancel-choice" | "back" | "close";

export function escapeAction(situation: EscapeSituation): EscapeAction {
  if (situation.suspended) return "ignore";
  if (situation.watcherOpen) return "close-watcher";
  if (situation.choosingFormat) return "cancel-choice";
  if (situation.detailOpen && !situation.openedOnInitial) return "back";
  return "close";
}

/** The installed copy of a schematic of this provider, by its id there. */
export function installedCopy(
  installed: readonly InstalledSchematic[],
  provider: string,
  id: string,
): InstalledSchematic | undefined {
  return installed.find((row) => (row.source ?? "") === provider && row.project_id === id);
}

/** The provider a hit comes from, or the one shown when that one is not offered. */
export const sourceOf = (providers: readonly ProviderEntry[], hit: SchematicHit, shown: ProviderEntry | null) =>
  providers.find((candidate) => candidate.id === hit.source) ?? shown;

/** The formats worth offering for a hit: one downloads at once, several ask the user. */
export const downloadTargets = (source: ProviderEntry | null, served: string[]) => targetFormats(source?.formats ?? [], served);

/** A quick add from a row: the formats the row names, else all the provider accepts. */
export function quickFormats(hit: SchematicHit, source: ProviderEntry | null) {
  const accepted = source?.formats ?? [];
  return { served: hit.formats.length > 0 ? hit.formats : accepted, native: hit.formats };
}

/** An add from the detail page: the loaded detail's formats over the row's. */
export function detailFormats(hit: SchematicHit, loaded: SchematicDetail | null, source: ProviderEntry | null) {
  const served = loaded?.formats?.length ? loaded.formats : hit.formats;
  return { served, native: served.length > 0 ? served : (source?.native_formats ?? []) };
}

/** The installed copy the detail shows: the one opened on, or the one of this provider and id. */
export function shownCopy(
  detail: SchematicHit | null,
  single: boolean,
  initial: InstalledSchematic | null,
  installed: readonly InstalledSchematic[],
): InstalledSchematic | null {
  if (!detail) return null;
  return single ? initial : (installedCopy(installed, detail.source, detail.project_id) ?? null);
}
