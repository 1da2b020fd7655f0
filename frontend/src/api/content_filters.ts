// The filter record of content and modpack searches, and its default value.

export interface ContentFilters {
  categories: string[];
  sort: string | null;
  gameVersions: string[];
  loaders: string[];
  environment: string | null;
  openSource: boolean;
  license: string | null;
  /** Whole seconds since 1970: the back end takes an integer here and refuses a date text. */
  updatedAfter: number | null;
  createdAfter: number | null;
  allowAnyVersion: boolean;
  allowAnyLoader: boolean;
}

/** A fresh copy of the default filters, for a panel that starts or resets its filters. */
export function defaultContentFilters(): ContentFilters {
  return {
    categories: [],
    sort: null,
    gameVersions: [],
    loaders: [],
    environment: null,
    openSource: false,
    license: null,
    updatedAfter: null,
    createdAfter: null,
    allowAnyVersion: false,
    allowAnyLoader: false,
  };
}
