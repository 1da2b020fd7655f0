// The pack contents editor: the components and rules with which the export and share dialogs build
// their contents step.
import "./pack_contents.css";

export * from "./contents_rules";
export * from "./contents_edits";
export { ExportFileTree, type ExportFileTreeProps } from "./export_file_tree";
export { CategoryIcon, ExportModRow, type ExportModRowProps } from "./export_mod_row";
export { FlavorGroupEditor, type FlavorGroupEditorProps } from "./flavor_group_editor";
export { RichDescriptionField, type RichDescriptionFieldProps } from "./rich_description_field";
export { RichTextEditor, type RichTextEditorProps } from "./rich_text_editor";
export { previewHtml } from "./safe_preview";
export { TriStateBox } from "./tri_state_box";
