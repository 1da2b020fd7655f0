// The rows of an instance's content list, as `list_mods` answers them.

export type ContentCategory = "mods" | "resourcepacks" | "shaderpacks";
export type ContentSource = "modrinth" | "curseforge" | "local";
/** The project type the content commands take. */
export type ProjectType = "mod" | "resourcepack" | "shader";

export interface InstalledContent {
  /** Identity of the row; what enable, disable and remove name. */
  path: string;
  filename: string;
  name: string;
  title?: string | null;
  description?: string | null;
  icon_url?: string | null;
  version?: string | null;
  version_id?: string | null;
  /** Absent for local files. */
  project_id?: string | null;
  source: ContentSource;
  category: ContentCategory;
  /** False for files with the `.disabled` suffix. */
  enabled: boolean;
  /** The modpack owns the item. */
  managed: boolean;
  [field: string]: unknown;
}

export type CategoryTab = "all" | ContentCategory;
export type SourceFilter = "all" | ContentSource;
export type StatusFilter = "all" | "enabled" | "disabled";
export type OriginFilter = "all" | "modpack" | "user";

export interface ContentFilterState {
  tab: CategoryTab;
  search: string;
  source: SourceFilter;
  status: StatusFilter;
  origin: OriginFilter;
}
