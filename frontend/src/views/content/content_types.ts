// The rows of an instance's content list, as `list_mods` answers them.

export type ContentCategory = "mods" | "resourcepacks" | "shaderpacks";
export type ContentSource = "modrinth" | "curseforge" | "local";
/** The project type the content commands take. */
export type ProjectType = "mod" | "resourcepack" | "shader";

export type { InstalledContent } from "../../api/commands.generated";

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
