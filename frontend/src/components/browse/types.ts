// The records the browse kit shows and hands around, as the back end sends them.

/** One search result; keys as the back end sends them. */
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

export interface FilterChoice {
  id: string;
  name: string;
}

/** What a source offers to filter by. */
export interface FilterOptions {
  categories: FilterChoice[];
  gameVersions: string[];
  loaders: string[];
  licenses: FilterChoice[];
  sorts: string[];
  supportsEnvironment: boolean;
  supportsAdvancedFacets: boolean;
}

/** One version of a project, newest first in the lists that hold them. */
export interface VersionSummary {
  version_id: string;
  version_number: string;
  game_versions: string[];
  loaders: string[];
}

/** A page of results: a plain list counts as a full page when it holds `pageSize` hits. */
export type PageAnswer = SearchHit[] | { hits: SearchHit[]; hasMore: boolean };

export type PageFetcher = (query: string, offset: number) => Promise<PageAnswer>;

/** The project key that names a hit across the front end. */
export function hitKey(hit: Pick<SearchHit, "source" | "project_id">): string {
  return `${hit.source}:${hit.project_id}`;
}
