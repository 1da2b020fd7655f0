// The records of the schematic web sources as the back end sends them, and the page's readings of
// them: the back end writes every key of these records (null where a site gave none).
import type {
  Commands,
  FilterOption,
  SchematicFilters,
  SchematicDetail,
  SchematicMaterial,
  SchematicProviderStatus,
} from "../../../api/commands.generated";
import type { BrowseHit } from "../../../components/browse";

export type { InstalledSchematic } from "../schematic_rules";
export type { SchematicCard, SchematicRequiredMod as RequiredMod } from "../../../api/commands.generated";

/** One provider the instance may use, from `schematics_status`, as read (only enabled ones are
 *  kept): `formats` is what the instance accepts from it, best first; `native_formats` what it
 *  serves itself. */
export type ProviderEntry = Omit<SchematicProviderStatus, "detected">;

/** A material of a detail. */
export type Material = SchematicMaterial;

export type { SchematicDetail };

/** A result row of the browser: a search hit that also knows the formats its schematic is served in. */
export interface SchematicHit extends BrowseHit {
  formats: string[];
}

/** A provider's home lists as result rows. */
export interface HomeLists {
  provider: string;
  trending: SchematicHit[];
  latest: SchematicHit[];
  highest: SchematicHit[];
  /** The lists could not be loaded: nothing turns in their place. */
  failed?: boolean;
}

/** A choice of `schematics_filters` as read: an empty label is the value. */
export type FilterValue = FilterOption;

/** The choices of `schematics_filters` that the filter column offers (the formats are not). */
export type SchematicFilterOptions = Record<Exclude<keyof SchematicFilters, "formats">, FilterValue[]>;

/** One entry of `scan_schematic_downloads`: file name, path, size in bytes, modification time in ms. */
export type DownloadEntry = Commands["scan_schematic_downloads"]["answer"][number];
