// Reading a command line: words, the command they name, and the arguments bound to it.
import type { TFunction } from "../i18n";
import { COMMANDS } from "./registry";
import { argLabel, positionalArgs } from "./command_text";
import { englishWords } from "./command_words";
import type { CommandDef, ParsedArgs } from "./types";

/** The line without surrounding white space and without one leading "/" (the slash is optional). */
export function stripLine(text: string): string {
  const trimmed = text.trim();
  return trimmed.startsWith("/") ? trimmed.slice(1) : trimmed;
}

// A double-quoted run, a single-quoted run, else a run of non-space characters. No escapes;
// an unclosed quote fails the first two and so stays in a plain word.
const wordPattern = /"([^"]*)"|'([^']*)'|(\S+)/g;

export function tokenize(text: string): string[] {
  return [...text.matchAll(wordPattern)].map((match) => match[1] ?? match[2] ?? match[3]);
}

/** The command whose whole path begins the words, the longest path winning, then the earlier command. */
export function matchCommand(
  words: readonly string[],
  commands: readonly CommandDef[] = COMMANDS,
): { command: CommandDef; rest: string[] } | null {
  const lower = words.map((word) => word.toLowerCase());
  let best: CommandDef | null = null;
  for (const command of commands) {
    if (command.path.length > lower.length || (best && command.path.length <= best.path.length)) continue;
    if (command.path.every((word, at) => word.toLowerCase() === lower[at])) best = command;
  }
  return best ? { command: best, rest: words.slice(best.path.length) } : null;
}

/** Splits the words after the path into positional words and flags. */
export function splitArgs(
  command: CommandDef,
  words: readonly string[],
): { positional: string[]; flags: Record<string, string | true> } {
  const positional: string[] = [];
  const flags: Record<string, string | true> = {};
  for (let at = 0; at < words.length; at++) {
    const word = words[at];
    if (!word.startsWith("--")) {
      positional.push(word);
      continue;
    }
    const name = word.slice(2);
    if (command.args.some((arg) => arg.flag && arg.name === name && arg.type === "bool")) {
      flags[name] = true;
    } else {
      // Any other flag, declared or not, takes the next word as its value.
      flags[name] = words[at + 1] ?? "";
      at++;
    }
  }
  return { positional, flags };
}

const truthy = new Set(["1", "true", "yes", "on"]);

export function parseArgs(command: CommandDef, words: readonly string[]): ParsedArgs {
  const { positional, flags } = splitArgs(command, words);
  const bound = new Map<string, string>();
  positionalArgs(command).forEach((arg, index) => {
    if (arg.type === "rest") {
      const text = positional.slice(index).join(" ");
      if (text !== "") bound.set(arg.name, text);
    } else if (index < positional.length) {
      bound.set(arg.name, positional[index]);
    }
  });
  const get = (name: string): string | undefined => {
    if (bound.has(name)) return bound.get(name);
    const flag = flags[name];
    return typeof flag === "string" ? flag : undefined;
  };
  return {
    positional,
    flags,
    get,
    has: (name) => bound.has(name) || name in flags,
    int(name) {
      const text = get(name)?.trim();
      if (!text) return undefined;
      const value = Number(text);
      return Number.isFinite(value) ? value : undefined;
    },
    bool(name) {
      if (flags[name] === true) return true;
      return truthy.has((get(name) ?? "").toLowerCase());
    },
  };
}

export interface ResolvedLine {
  command: CommandDef;
  args: ParsedArgs;
}

/** Null for an empty line, an error text (in the language of `t`) for an unknown command, else the command and its arguments. */
export function resolveCommandLine(
  text: string,
  commands: readonly CommandDef[] = COMMANDS,
  t: TFunction = englishWords,
): ResolvedLine | { error: string } | null {
  const line = stripLine(text);
  const words = tokenize(line);
  if (words.length === 0) return null;
  const match = matchCommand(words, commands);
  if (!match) return { error: t("commands.error.unknownCommand", { line }) };
  return { command: match.command, args: parseArgs(match.command, match.rest) };
}

/** "Missing: " and the labels of the required non-flag arguments without a value, else null. */
export function missingArgs({ command, args }: ResolvedLine, t: TFunction = englishWords): string | null {
  const missing = positionalArgs(command).filter((arg) => arg.required && args.get(arg.name) === undefined);
  return missing.length ? t("commands.error.missing", { args: missing.map(argLabel).join(" ") }) : null;
}
