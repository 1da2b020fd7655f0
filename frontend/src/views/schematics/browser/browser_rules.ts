// The browser's rules that do not depend on drawing: result items, the search page cursor, the
// compact counts, the provider pages, the materials text and the order in which Escape acts.
import type { ContentFilters } from "../../../api/content_filters";
import { activeFilterCount } from "../../../components/browse";
import type { InstalledSchematic } from "../schematic_rules";
import type { Material, ProviderEntry, SchematicCard, SchematicHit } from "./browser_types";
import { formatCompact, formatDate } from "../../../i18n/formats";

export const defaultProvider = "createmod";
export const watchedProvider = "minecraft-schematics";

const texts = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === "string") : [];

/** The enabled providers of a `schematics_status` answer, in its order. */
export function readProviders(support: unknown): ProviderEntry[] {
  const record = support !== null && typeof support === "object" ? (support as Record<string, unknown>) : {};
  if (!Array.isArray(record.providers)) return [];
  return record.providers.flatMap((entry) =>
    entry !== null && typeof entry === "object" && typeof entry.id === "string" && entry.enabled === true
      ? [
          {
            id: entry.id,
            label: typeof entry.label === "string" && entry.label !== "" ? entry.label : entry.id,
            enabled: true,
            formats: texts(entry.formats),
            native_formats: texts(entry.native_formats),
            recommended_format: typeof entry.recommended_format === "string" ? entry.recommended_format : null,
          },
        ]
      : [],
  );
}

/** The current provider, or the first offered one when it is not offered. */
export function offeredProvider(current: string, providers: readonly ProviderEntry[]): string {
  if (providers.length === 0 || providers.some((entry) => entry.id === current)) return current;
  return providers[0].id;
}

/** A card as a result item of the browse kit. */
export function cardToHit(card: SchematicCard, provider: string): SchematicHit {
  const categories = texts(card.categories);
  const description = card.description ? card.description : categories.slice(0, 3).join(" · ");
  return {
    project_id: card.name,
    slug: card.web_url ? card.web_url : card.name,
    title: card.title ? card.title : card.name,
    description,
    icon_url: card.featured_image ?? null,
    downloads: typeof card.downloads === "number" ? card.downloads : 0,
    author: card.author ?? "",
    project_type: "schematic",
    versions: [],
    categories,
    source: card.provider ? card.provider : provider,
    formats: texts(card.formats),
  };
}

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
