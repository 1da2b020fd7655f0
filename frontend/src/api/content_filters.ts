// The filter record of content and modpack searches, and its default value.
import type { SearchFilters } from "./commands.generated";

/** The filters with every key present, as the page holds and sends them. `updatedAfter` and
 *  `createdAfter` are whole seconds since 1970: the back end takes an integer and refuses a date text. */
export type ContentFilters = SearchFilters;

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
