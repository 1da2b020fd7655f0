// What a person reads of the registry in the palette: group titles, command summaries and
// argument descriptions as catalogue texts. The registry keeps its English summaries, which the
// command language's own answers and the tray's pinned items use; in English the catalogue reads
// the same.
import { translate, type TFunction } from "../i18n";
import type { ArgDef, CommandDef } from "./types";

/** The English catalogue, for callers outside a page language. */
export const englishWords: TFunction = (key, vars) => translate(key, { locale: "en", vars });

/** The catalogue name of a command: its path words in camel case ("open:global-files" → "openGlobalFiles"). */
export function commandKey(command: Pick<CommandDef, "path">): string {
  const words = command.path.flatMap((word) => word.split(/[:-]/)).filter(Boolean);
  return words.map((word, at) => (at === 0 ? word : word[0].toUpperCase() + word.slice(1))).join("");
}

export function commandSummary(command: CommandDef, t: TFunction): string {
  return t(`commandPalette.summary.${commandKey(command)}`, command.summaryVars);
}

/** An argument's description; one of fixed values without a description lists its values. */
export function argDescription(arg: ArgDef, t: TFunction): string {
  if (arg.description) return t(arg.description);
  return arg.enumValues && typeof arg.enumValues !== "function" ? arg.enumValues.join(" | ") : "";
}

/** A section's title: a registry group, or "Pinned". */
export function groupTitle(group: string, t: TFunction): string {
  return t(`commandPalette.group.${group.toLowerCase()}`);
}
