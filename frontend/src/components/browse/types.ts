// The records the browse kit shows and hands around, and its views of them.
import type { FilterCategory, FilterOptions, SearchHit } from "../../api/commands.generated";

export type { VersionSummary } from "../../api/commands.generated";

/** A category or licence of a filter column as the panel reads and offers it: its id and name. */
export type FilterChoice = Pick<FilterCategory, "id" | "name">;

/** What a source offers to filter by, as the panel reads it. */
export type OfferedFilters = Omit<FilterOptions, "categories" | "licenses"> & { categories: FilterChoice[]; licenses: FilterChoice[] };

/** One result as the browse kit holds and shows it: a search hit, or one the page makes of an
 *  installed row or a card, so that only its name and source are sure; the page names each hit by
 *  them. */
export type BrowseHit = Pick<SearchHit, "project_id" | "title" | "source"> & Partial<Omit<SearchHit, "project_id" | "title" | "source">>;

/** A page of results: a plain list counts as a full page when it holds `pageSize` hits. */
export type PageAnswer = BrowseHit[] | { hits: BrowseHit[]; hasMore: boolean };

export type PageFetcher = (query: string, offset: number) => Promise<PageAnswer>;

/** The project key that names a hit across the front end. */
export function hitKey(hit: Pick<BrowseHit, "source" | "project_id">): string {
  return `${hit.source}:${hit.project_id}`;
}
