// The log viewer's held lines: text read in chunks from an offset, split into complete lines with
// the unfinished last line kept aside, at most 5,000 lines, each with its level; and whether the
// log's earlier part was left out of the reads (a log longer than one read takes).
import type { LogTail } from "../api/commands.generated";

export type LogLevel = "error" | "warn" | "info" | "debug" | "default";

export interface LogLine {
  /** Grows by one per line; starts again at 0 when the log was replaced. */
  id: number;
  text: string;
  level: LogLevel;
}

export interface HeldLog {
  lines: LogLine[];
  /** The text after the last line break, completed by the next chunk. */
  partial: string;
  nextId: number;
  /** Where the next read starts. */
  offset: number;
  /** The first answer (or failure) has arrived. */
  loaded: boolean;
  /** What every read of the file leaves out (up to `start`), and the file, when the log is longer than a read takes. */
  leftOut: { start: number; path: string } | null;
}

export const maxLogLines = 5000;

export function emptyLog(): HeldLog {
  return { lines: [], partial: "", nextId: 0, offset: 0, loaded: false, leftOut: null };
}

const marker = /\/(FATAL|ERROR|WARNING|WARN|INFO|DEBUG|TRACE)\]/i;
const stackLine = /^\s+at\s|^Caused by:|^\s*\.\.\.\s\d/;
const exceptionNamed = /Exception[:\s]/;

/** The level marker ("[main/WARN]") decides; without one, stack traces and exceptions are errors. */
export function lineLevel(text: string): LogLevel {
  const found = marker.exec(text);
  if (found) {
    const name = found[1].toUpperCase();
    if (name === "FATAL" || name === "ERROR") return "error";
    if (name === "WARN" || name === "WARNING") return "warn";
    if (name === "INFO") return "info";
    return "debug";
  }
  return stackLine.test(text) || exceptionNamed.test(text) ? "error" : "default";
}

/**
 * Adds a `tail_log` answer. The held lines are kept as they are (same objects) and only appended
 * to. An answer with a `start` says that reads of the log leave out the part before it; one that
 * starts the text again without it leaves nothing out.
 */
export function appendTail(held: HeldLog, answer: LogTail): HeldLog {
  const { reset, content } = answer;
  const segments = ((reset ? "" : held.partial) + content).split("\n");
  const partial = segments.pop() ?? "";
  let nextId = reset ? 0 : held.nextId;
  const added = segments.map((segment) => {
    const text = segment.endsWith("\r") ? segment.slice(0, -1) : segment;
    return { id: nextId++, text, level: lineLevel(text) };
  });
  const base = reset ? [] : held.lines;
  let lines = added.length > 0 ? base.concat(added) : base;
  if (lines.length > maxLogLines) lines = lines.slice(lines.length - maxLogLines);
  let leftOut = reset ? null : held.leftOut;
  const start = answer.start ?? 0;
  if (start > 0) leftOut = { start, path: answer.path ?? "" };
  return { lines, partial, nextId, offset: answer.offset, loaded: true, leftOut };
}

/** The held lines and, when not empty, the unfinished line (under the id it will keep). */
export function shownLines(held: HeldLog): LogLine[] {
  if (held.partial === "") return held.lines;
  return [...held.lines, { id: held.nextId, text: held.partial, level: lineLevel(held.partial) }];
}
