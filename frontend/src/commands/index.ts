// The command language shared by the palette and the command lines of later starts.
export { COMMANDS } from "./registry";
export { argSignature, canonicalText, needsArgs } from "./command_text";
export { missingArgs, resolveCommandLine, type ResolvedLine } from "./parse";
export { runCommandLine } from "./run";
export { completeCommandLine } from "./complete";
export { resolveInstance, findByName } from "./resolve";
export { onPinsChanged, pinnedMenuItems, readPins, writePins } from "./pins";
export { readLastClicked, recordLastClicked } from "../store/recency";
export type { ArgDef, CommandResult, CommandDef, CompletionInfo, ParsedArgs, Suggestion } from "./types";
