// Completion of a partly typed line: the next path words, or the active argument's values, or the
// flags not given yet, with the command's signature.
import type { CommandContext } from "../store/command_context";
import { matchCommand, parseArgs, splitArgs, tokenize } from "./parse";
import type { TFunction } from "../i18n";
import { argLabel, flagArgs, positionalArgs } from "./command_text";
import { argDescription, commandSummary, englishWords } from "./command_words";
import { COMMANDS } from "./registry";
import type { ArgDef, CommandDef, CompletionInfo, Suggestion } from "./types";

/** Values starting with the partial first, then those whose value or label contains it; the rest dropped. */
export function rankSuggestions(suggestions: readonly Suggestion[], partial: string): Suggestion[] {
  if (!partial) return [...suggestions];
  const q = partial.toLowerCase();
  const starting = suggestions.filter((entry) => entry.value.toLowerCase().startsWith(q));
  const containing = suggestions.filter(
    (entry) =>
      !entry.value.toLowerCase().startsWith(q) &&
      (entry.value.toLowerCase().includes(q) || (entry.label ?? "").toLowerCase().includes(q)),
  );
  return [...starting, ...containing];
}

function pathCompletion(finished: readonly string[], partial: string, commands: readonly CommandDef[], t: TFunction): CompletionInfo {
  const lower = finished.map((word) => word.toLowerCase());
  const taken = new Set<string>();
  const suggestions: Suggestion[] = [];
  for (const command of commands) {
    if (command.path.length <= lower.length) continue;
    if (!lower.every((word, at) => command.path[at].toLowerCase() === word)) continue;
    const next = command.path[lower.length];
    // The `open:` words are for the palette's list, not for typing.
    if (next.includes(":") || taken.has(next)) continue;
    taken.add(next);
    suggestions.push({ value: next, hint: command.path.length === lower.length + 1 ? commandSummary(command, t) : "›" });
  }
  return { kind: "path", signature: null, suggestions: rankSuggestions(suggestions, partial), activeArg: null };
}

/** A rest argument stays active for every later word. */
function activeArgAt(args: readonly ArgDef[], index: number): ArgDef | undefined {
  return args[index] ?? args.find((arg, at) => arg.type === "rest" && at < index);
}

async function valueSuggestions(
  arg: ArgDef,
  ctx: CommandContext,
  partial: string,
  command: CommandDef,
  words: string[],
): Promise<Suggestion[]> {
  try {
    if (arg.enumValues) {
      const values = typeof arg.enumValues === "function" ? arg.enumValues(ctx) : arg.enumValues;
      return values.map((value) => ({ value }));
    }
    return arg.suggest ? await arg.suggest(ctx, partial, parseArgs(command, words)) : [];
  } catch {
    return [];
  }
}

/** The summaries and descriptions in the answer are in the language of `t`. */
export async function completeCommandLine(
  text: string,
  ctx: CommandContext,
  commands: readonly CommandDef[] = COMMANDS,
  t: TFunction = englishWords,
): Promise<CompletionInfo> {
  const leading = text.trimStart();
  const line = leading.startsWith("/") ? leading.slice(1) : leading;
  const endsOpen = /\s$/.test(line);
  const words = tokenize(line);
  const partial = endsOpen ? "" : (words.pop() ?? "");
  const finished = words;

  const match = matchCommand(finished, commands);
  if (!match) return pathCompletion(finished, partial, commands, t);

  const { command, rest } = match;
  const { positional, flags } = splitArgs(command, rest);
  const flagMode = partial.startsWith("--");
  const args = positionalArgs(command);
  const active = flagMode ? undefined : activeArgAt(args, positional.length);
  const signature = {
    path: command.path,
    summary: commandSummary(command, t),
    args: args.map((arg) => ({ label: argLabel(arg), required: arg.required, active: arg === active })),
  };

  if (flagMode) {
    const open = flagArgs(command)
      .filter((arg) => !(arg.name in flags))
      .map((arg) => ({ value: `--${arg.name}`, hint: argDescription(arg, t) }));
    return {
      kind: "arg",
      signature,
      suggestions: rankSuggestions(open, partial.slice(2)),
      activeArg: { name: "flag", description: "", required: false, isFlag: true },
    };
  }

  if (!active) return { kind: "arg", signature, suggestions: [], activeArg: null };
  const values = await valueSuggestions(active, ctx, partial, command, [...rest, partial]);
  return {
    kind: "arg",
    signature,
    suggestions: rankSuggestions(values, partial),
    activeArg: { name: active.name, description: argDescription(active, t), required: active.required, isFlag: false },
  };
}
