// The schematic browser, as the schematics page opens it.
export { SchematicBrowser, type SchematicBrowserProps } from "./schematic_browser";
