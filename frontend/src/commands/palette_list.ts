// What the palette derives from its input: the mode, the command list with pins and fuzzy search,
// and how an accepted suggestion or a typed "/" changes the text.
import { missingArgs, resolveCommandLine } from "./parse";
import { isExactPin, pinText } from "./pins";
import { COMMANDS } from "./registry";
import type { TFunction } from "../i18n";
import { argSignature, canonicalText, needsArgs } from "./command_text";
import { commandSummary, englishWords } from "./command_words";
import type { CommandDef } from "./types";

export interface PaletteMode {
  /** The input without leading white space. */
  trimmed: string;
  /** The input starts with "/" (after white space). */
  action: boolean;
  /** Without the "/" in action mode, else the input. */
  body: string;
  /** "/help" alone or with a filter: a filtered command list. */
  help: boolean;
  listMode: boolean;
  completionMode: boolean;
  /** The search text of the list: the help filter, nothing in completion mode, else the input. */
  query: string;
}

export function paletteMode(input: string): PaletteMode {
  const trimmed = input.trimStart();
  const action = trimmed.startsWith("/");
  const body = action ? trimmed.slice(1) : input;
  const helpMatch = action ? /^help(?:\s+([\s\S]*))?$/i.exec(body) : null;
  const help = helpMatch !== null;
  return {
    trimmed,
    action,
    body,
    help,
    listMode: !action || help,
    completionMode: action && !help,
    query: help ? (helpMatch[1] ?? "") : action ? "" : input,
  };
}

/** Lower is better (often negative); null when some query character is missing in order. */
export function fuzzyScore(query: string, text: string): number | null {
  const lower = text.toLowerCase();
  let score = 0;
  let from = 0;
  let previous: number | null = null;
  for (const char of query) {
    const found = lower.indexOf(char, from);
    if (found < 0) return null;
    score += found - from;
    if (previous === found - 1) score -= 1.6;
    if (found === 0 || /\s/.test(lower[found - 1])) score -= 1.2;
    previous = found;
    from = found + char.length;
  }
  return score;
}

export interface PaletteItem {
  idx: number;
  /** The registry group, or "Pinned"; its title is a catalogue text (`groupTitle`). */
  group: string;
  /** The line that is run or pinned. */
  pin: string;
  label: string;
  pathHint: string;
  iconGroup: string;
  /** Choosing fills the input instead of running. */
  needsArgs: boolean;
  mono: boolean;
}

type Row = Omit<PaletteItem, "idx">;

const pathHint = (command: CommandDef) => {
  const signature = argSignature(command);
  return signature ? `${canonicalText(command)} ${signature}` : canonicalText(command);
};

const commandRow = (command: CommandDef, t: TFunction): Row => ({
  group: command.group,
  pin: canonicalText(command),
  label: commandSummary(command, t),
  pathHint: pathHint(command),
  iconGroup: command.group,
  needsArgs: needsArgs(command),
  mono: false,
});

function pinRow(pin: string, t: TFunction): Row {
  const resolved = resolveCommandLine(pin);
  const line = resolved && !("error" in resolved) ? resolved : null;
  const exact = line !== null && isExactPin(pin, line.command);
  return {
    group: "Pinned",
    pin,
    label: exact ? commandSummary(line.command, t) : pinText(pin),
    pathHint: exact ? pathHint(line.command) : "",
    iconGroup: line?.command.group ?? "Help",
    // A pin that no longer names a command, or lacks arguments, fills the input instead of running.
    needsArgs: !line || missingArgs(line) !== null,
    mono: !exact,
  };
}

/**
 * The rows of the list: pins first when nothing is searched, else the commands matching the query,
 * which finds a command by its summary in the page's language as well as by its English words.
 */
export function paletteItems(
  query: string,
  pins: readonly string[],
  commands: readonly CommandDef[] = COMMANDS,
  t: TFunction = englishWords,
): PaletteItem[] {
  const candidates = commands.filter((command) => !(command.path.length === 1 && command.path[0] === "go"));
  const q = query.trim().toLowerCase();
  let rows: Row[];
  if (q) {
    rows = candidates
      .map((command, order) => {
        const shown = commandSummary(command, t);
        const english = `${command.summary} ${command.keywords} ${command.path.join(" ")}`;
        const text = shown === command.summary ? english : `${shown} ${english}`;
        return { command, order, score: fuzzyScore(q, text) };
      })
      .filter((entry): entry is { command: CommandDef; order: number; score: number } => entry.score !== null)
      .sort((a, b) => a.score - b.score || a.order - b.order)
      .map((entry) => commandRow(entry.command, t));
  } else {
    const unpinned = candidates.filter((command) => !pins.some((pin) => isExactPin(pin, command)));
    rows = [...pins.map((pin) => pinRow(pin, t)), ...unpinned.map((command) => commandRow(command, t))];
  }
  return rows.map((row, idx) => ({ ...row, idx }));
}

/** The rows grouped into sections: consecutive rows of one group share a title. */
export function paletteSections(items: readonly PaletteItem[]): { group: string; items: PaletteItem[] }[] {
  const sections: { group: string; items: PaletteItem[] }[] = [];
  for (const item of items) {
    const last = sections[sections.length - 1];
    if (last && last.group === item.group) last.items.push(item);
    else sections.push({ group: item.group, items: [item] });
  }
  return sections;
}

/** The body with the value in place of the word being typed, and one space after it. */
export function applyCompletion(body: string, value: string): string {
  if (body === "" || /\s$/.test(body)) return `${body}${value} `;
  return body.replace(/\S+$/, () => `${value} `);
}

/** A "/" typed after search text starts a command line: the search text before it is dropped. */
export function withTypedSlash(previous: string, next: string): string {
  if (previous.trimStart().startsWith("/") || previous.includes("/") || !next.includes("/")) return next;
  return `/${next.slice(next.indexOf("/") + 1)}`;
}

/** The trimmed input names a command and lacks no argument: Enter runs it. */
export function isReady(trimmed: string): boolean {
  const resolved = resolveCommandLine(trimmed);
  return resolved !== null && !("error" in resolved) && missingArgs(resolved) === null;
}
