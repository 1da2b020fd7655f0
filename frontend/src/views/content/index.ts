// The instance content screen, and what the add-content browser takes from it.
export { ContentScreen, type ContentScreenProps } from "./content_screen";
export { renderContentView } from "./content_view";
export { hitFromRow, installedMaps, projectKey, projectTypeOf, type InstalledMaps, type ProjectType } from "./content_rules";
export type { ContentCategory, ContentSource, InstalledContent } from "./content_types";
