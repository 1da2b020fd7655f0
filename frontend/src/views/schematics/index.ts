// The schematics screen, and what it shares with the schematic browser.
export { renderSchematicsView } from "./schematics_view";
export { SchematicsScreen, type SchematicsScreenProps } from "./schematics_screen";
export { runConversion, operationPrefix, type ConversionOutcome, type ConversionTarget } from "./conversion";
export { FileTypeDialog, type FileTypeDialogProps } from "./file_type_dialog";
export { convertibleFormats, convertTargets, isConvertible, offeredFormats, targetFormats } from "./formats";
export { knownProviderLabel, providerAccentStyle, providerLabel } from "./providers";
export { findRequiredMod, normalName, pickHit, platformOrder, type RequiredModRef } from "./required_mod";
export { isConverted, isFromProvider, sourceOf, type InstalledSchematic, type SchematicSupport } from "./schematic_rules";
