export { ContentExportDialog, type ContentExportDialogProps } from "./content_export_dialog";
export type { ContentExportRow } from "./export_items";
