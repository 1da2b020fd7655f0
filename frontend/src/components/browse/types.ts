// The records the browse kit shows and hands around, as the back end sends them.
import type { SearchHit as SearchHitRecord } from "../../api/commands.generated";

export type { FilterCategory, FilterOptions, VersionSummary } from "../../api/commands.generated";

/**
 * One search result. The generated record marks `source` optional, as the back end reads it
 * (defaulted); every answer carries it, and the page names each hit by it.
 */
export type SearchHit = SearchHitRecord & { source: string };

/** A page of results: a plain list counts as a full page when it holds `pageSize` hits. */
export type PageAnswer = SearchHit[] | { hits: SearchHit[]; hasMore: boolean };

export type PageFetcher = (query: string, offset: number) => Promise<PageAnswer>;

/** The project key that names a hit across the front end. */
export function hitKey(hit: Pick<SearchHit, "source" | "project_id">): string {
  return `${hit.source}:${hit.project_id}`;
}
