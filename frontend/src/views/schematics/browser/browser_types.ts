// The records of the schematic web sources as the back end sends them, read defensively: any
// field may be missing from a site's answer.
import type { SearchHit } from "../../../components/browse";

export type { InstalledSchematic } from "../schematic_rules";

/** One provider the instance may use, from `schematics_status`. */
export interface ProviderEntry {
  id: string;
  label: string;
  enabled: boolean;
  /** What the instance accepts from this provider, best first. */
  formats: string[];
  /** What the provider serves itself. */
  native_formats: string[];
  recommended_format?: string | null;
}

/** A schematic of the home lists and the search. */
export interface SchematicCard {
  name: string;
  title?: string | null;
  author?: string | null;
  description?: string | null;
  featured_image?: string | null;
  provider?: string | null;
  views?: number | null;
  downloads?: number | null;
  rating?: number | null;
  categories?: string[] | null;
  tags?: string[] | null;
  web_url?: string | null;
  formats?: string[] | null;
  supports_views?: boolean | null;
}

export interface RequiredMod {
  id: string;
  name: string;
  image_url?: string | null;
  web_url?: string | null;
}

export interface Material {
  count: number;
  block_id?: string | null;
  name: string;
}

export interface SchematicDetail {
  title?: string | null;
  featured_image?: string | null;
  excerpt?: string | null;
  author?: string | null;
  uploaded_at?: string | null;
  supports_views?: boolean | null;
  views?: number | null;
  downloads?: number | null;
  rating?: number | null;
  web_url?: string | null;
  formats?: string[] | null;
  dimensions?: { x?: number; y?: number; z?: number } | null;
  block_count?: number | null;
  minecraft_version?: string | null;
  createmod_version?: string | null;
  categories?: string[] | null;
  tags?: string[] | null;
  gallery?: string[] | null;
  description_html?: string | null;
  required_mod_details?: RequiredMod[] | null;
  dependencies_html?: string | null;
  materials?: Material[] | null;
  version_history?: { version?: string; date?: string; changes?: string }[] | null;
}

/** A result row of the browser: a search hit that also knows the formats its schematic is served in. */
export interface SchematicHit extends SearchHit {
  formats: string[];
}

/** A choice of `schematics_filters`. */
export interface FilterValue {
  value: string;
  label: string;
}

export interface SchematicFilterOptions {
  categories: FilterValue[];
  mc_versions: FilterValue[];
  create_versions: FilterValue[];
  themes: FilterValue[];
  sizes: FilterValue[];
}

/** One entry of `scan_schematic_downloads`: file name, path, size in bytes, modification time in ms. */
export type DownloadEntry = [string, string, number, number];
