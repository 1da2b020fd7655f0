// The records the browse kit shows and hands around, as the back end sends them.
export type { FilterCategory, FilterOptions, VersionSummary } from "../../api/commands.generated";

/**
 * One search result; keys as the back end sends them. Written out here: the generated record
 * marks `source` optional, as the back end reads it (defaulted), though every answer carries it.
 */
export interface SearchHit {
  project_id: string;
  slug?: string | null;
  title: string;
  description?: string | null;
  author?: string | null;
  categories?: string[] | null;
  project_type?: string | null;
  versions?: string[] | null;
  downloads?: number | null;
  follows?: number | null;
  icon_url?: string | null;
  date_modified?: string | null;
  source: string;
}

/** A page of results: a plain list counts as a full page when it holds `pageSize` hits. */
export type PageAnswer = SearchHit[] | { hits: SearchHit[]; hasMore: boolean };

export type PageFetcher = (query: string, offset: number) => Promise<PageAnswer>;

/** The project key that names a hit across the front end. */
export function hitKey(hit: Pick<SearchHit, "source" | "project_id">): string {
  return `${hit.source}:${hit.project_id}`;
}
