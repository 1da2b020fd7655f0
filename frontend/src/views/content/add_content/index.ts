// The add-content browser, as the content screen (and later the schematics screens) open it.
export { AddContentBrowser, type AddContentBrowserProps } from "./add_content_browser";
export { compatNote, startSource, startType, type ContentSource, type InstalledItem } from "./browser_rules";
export type { InstalledMaps, ProjectType } from "./installed_maps";
