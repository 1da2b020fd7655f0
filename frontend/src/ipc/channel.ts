// The channel between the page and the desktop shell. Both sides implement exactly this:
//
// Page to shell: every call is one message posted to the script message handler `vexora`,
//   window.webkit.messageHandlers.vexora.postMessage({ id, cmd, args })
//   - id: a positive whole number, unique among the page's calls since it loaded;
//   - cmd: an application command by its snake_case name ("get_instances"), or a shell command
//     named "plugin:" + plugin + "|" + command ("plugin:app|version", "plugin:dialog|open",
//     "plugin:opener|open_url", "plugin:window|minimize", ...), which the shell answers itself and
//     refuses unless window `main` is granted it;
//   - args: an object with camelCase keys (empty for a command without arguments).
// Shell to page, once per id: window.__vexora_reply(id, ok, value), the value written into the
//   evaluated script as JSON so that the page receives it decoded: with ok true the command's
//   answer (null for none), with ok false the failure text, a string, unchanged.
// Shell to page, for every event: window.__vexora_event(name, payload), the payload decoded the
//   same way. Subscriptions are kept in the page; the shell sends every event and knows of none.
// Local files shown as images are addressed as "asset://localhost/" followed by the absolute
//   path with encodeURIComponent; the shell serves them only inside the asset scope.
//
// What arrives is checked here, once, against its generated record (api/commands.generated.ts,
// by ipc/record_check.ts), since the shell hands over whatever the back end or a stand-in sent:
// - the answer of an application command against its command's answer shape before the call
//   resolves: one that is not its record rejects the call ("the answer of get_instances is not
//   its record: [3].loader: expected one of ...") and is logged with console.error;
// - the payload of an event against its event's shape before any handler runs: one that is not
//   its record goes to console.error, naming the event and the path, and no handler sees it.
//   An event nobody listens to is not looked at.
// The shell's own commands ("plugin:...") are typed by hand in api/shell_commands.ts and have no
// generated record: their answers are not checked, and their callers look at what they get.
// Past the channel every other answer and every payload is its record, and the page reads it as
// typed without checking its fields again.
//
// Tests replace the shell with setTransport(); a page outside the shell (no handler, no
// transport) has no channel, and its calls reject.

import { answerShapes, eventShapes, recordShapes, type Commands, type Events } from "../api/commands.generated";
import type { ShellCommands } from "../api/shell_commands";
import { shapeChecker, type Shape } from "./record_check";

type AllCommands = Commands & ShellCommands;
/** Every command the page may call: the back end's table and the shell's own. */
export type CommandName = keyof AllCommands;
/** The arguments a command reads, by their camelCase keys. */
export type CommandArgs<C extends CommandName> = AllCommands[C]["args"];
/** What a command answers (null for none). */
export type CommandAnswer<C extends CommandName> = AllCommands[C]["answer"];
// A command whose keys may all be left out may be called without arguments.
type ArgsParameter<C extends CommandName> = {} extends CommandArgs<C> ? [args?: CommandArgs<C>] : [args: CommandArgs<C>];

/** Every event the back end sends. */
export type EventName = keyof Events;
/** The payload an event carries. */
export type EventPayload<E extends EventName> = Events[E];

export interface ShellRequest {
  id: number;
  cmd: string;
  args: Record<string, unknown>;
}

/** Delivers one request to the shell; the answer comes back through receiveReply. */
export type Transport = (request: ShellRequest) => void;

type EventHandler = (payload: unknown) => void;

interface PendingCall {
  cmd: string;
  resolve: (value: unknown) => void;
  reject: (reason: string) => void;
}

interface MessageHandler {
  postMessage(message: unknown): void;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, MessageHandler | undefined> };
    __vexora_reply?: (id: number, ok: boolean, value: unknown) => void;
    __vexora_event?: (name: string, payload: unknown) => void;
  }
}

const records = shapeChecker(recordShapes);
const pending = new Map<number, PendingCall>();
const subscriptions = new Map<string, Set<{ handler: EventHandler }>>();
let nextId = 1;
let replacement: Transport | null = null;

// Looked up at every call: the handler exists from the page's first script on inside the
// shell, and a test may install one of its own before the bundle loads.
function shellTransport(): Transport | null {
  const handler = typeof window === "undefined" ? undefined : window.webkit?.messageHandlers?.vexora;
  if (!handler || typeof handler.postMessage !== "function") return null;
  return (request) => handler.postMessage(request);
}

function currentTransport(): Transport | null {
  return replacement ?? shellTransport();
}

/** Replaces the shell's handler (tests); null goes back to the shell's. */
export function setTransport(transport: Transport | null): void {
  replacement = transport;
}

/** Whether there is a shell (or a stand-in) to talk to. */
export function hasShell(): boolean {
  return currentTransport() !== null;
}

function failureText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/**
 * Calls a command with the arguments it reads; resolves with its answer, of the type the command
 * answers, or rejects with its failure text, or with the mismatch of an answer that is not its
 * record. A name the table lacks, a key the command does not read and a field its answer lacks
 * fail the type check.
 */
export function invoke<C extends CommandName>(cmd: C, ...[args]: ArgsParameter<C>): Promise<CommandAnswer<C>> {
  const transport = currentTransport();
  if (!transport) return Promise.reject("the desktop shell is not available");
  const id = nextId++;
  return new Promise<CommandAnswer<C>>((resolve, reject) => {
    // Registered before posting: a stand-in may answer from inside the call.
    // The answer reaches `resolve` only once it has been checked against the command's record.
    pending.set(id, { cmd, resolve: resolve as (value: unknown) => void, reject });
    try {
      transport({ id, cmd, args: (args ?? {}) as Record<string, unknown> });
    } catch (error) {
      pending.delete(id);
      reject(failureText(error));
    }
  });
}

const shapeOf = (table: { readonly [name: string]: Shape }, name: string): Shape | undefined =>
  Object.hasOwn(table, name) ? table[name] : undefined;

/** Why `value` is not the answer of `cmd`, or null when it is (a shell command's always is). */
function answerMismatch(cmd: string, value: unknown): string | null {
  if (cmd.startsWith("plugin:")) return null;
  const shape = shapeOf(answerShapes, cmd);
  if (shape === undefined) return `${cmd} is no command of the back end's table`;
  const mismatch = records.check(shape, value);
  return mismatch && `the answer of ${cmd} is not its record: ${mismatch.message}`;
}

/**
 * The shell's answer to call `id`; an unknown or already answered id is dropped. An answer is
 * checked against its command's record before the call resolves with it.
 */
export function receiveReply(id: number, ok: boolean, value: unknown): void {
  const call = pending.get(id);
  if (!call) return;
  pending.delete(id);
  if (!ok) {
    call.reject(typeof value === "string" ? value : failureText(value));
    return;
  }
  const mismatch = answerMismatch(call.cmd, value);
  if (mismatch === null) {
    call.resolve(value);
    return;
  }
  console.error(mismatch);
  call.reject(mismatch);
}

/** Why `payload` is not the payload of event `name`, or null when it is. */
function payloadMismatch(name: string, payload: unknown): string | null {
  const shape = shapeOf(eventShapes, name);
  if (shape === undefined) return `${name} is no event of the back end`;
  const mismatch = records.check(shape, payload);
  return mismatch && `the payload of ${name} is not its record: ${mismatch.message}`;
}

/**
 * Hands one event to every handler subscribed to its name, in subscription order, once its payload
 * was checked against the event's record; a payload that is not its record is logged and reaches
 * no handler.
 */
export function receiveEvent(name: string, payload: unknown): void {
  const entries = subscriptions.get(name);
  if (!entries || entries.size === 0) return;
  const mismatch = payloadMismatch(name, payload);
  if (mismatch !== null) {
    console.error(mismatch);
    return;
  }
  // A handler may unsubscribe (itself or others) while the event is being delivered.
  for (const entry of [...entries]) {
    if (!entries.has(entry)) continue;
    try {
      entry.handler(payload);
    } catch (error) {
      // One failing handler must not keep the event from the others.
      console.error(`handler of ${name} failed`, error);
    }
  }
}

/** Subscribes to an event; the returned function ends this subscription (more calls do nothing). */
export function listen<E extends EventName>(name: E, listener: (payload: EventPayload<E>) => void): () => void {
  // receiveEvent hands a handler only a payload that was checked against the event's record.
  const handler = listener as EventHandler;
  let entries = subscriptions.get(name);
  if (!entries) {
    entries = new Set();
    subscriptions.set(name, entries);
  }
  const entry = { handler };
  entries.add(entry);
  return () => {
    entries.delete(entry);
  };
}

/** The address under which the shell serves a local file (inside its asset scope only). */
export function assetUrl(path: string): string {
  return `asset://localhost/${encodeURIComponent(path)}`;
}

if (typeof window !== "undefined") {
  window.__vexora_reply = receiveReply;
  window.__vexora_event = receiveEvent;
}
