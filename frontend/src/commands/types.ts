// The shapes of the command language: command and argument definitions, parsed arguments,
// results, suggestions and completion answers.
import type { CommandContext } from "../store/command_context";

export type ArgType = "enum" | "instance" | "world" | "server" | "skin" | "account" | "string" | "rest" | "bool";

export interface Suggestion {
  /** Inserted on completion. */
  value: string;
  /** Shown instead of the value. */
  label?: string;
  /** Shown at the right. */
  hint?: string;
}

export interface ArgDef {
  name: string;
  type: ArgType;
  required: boolean;
  /** Given as `--name value` (or a bare `--name` for a `bool` flag) instead of by position. */
  flag: boolean;
  /**
   * The catalogue key of what the argument holds, shown in the page's language; empty for an
   * argument of fixed values, which its values describe ("modrinth | curseforge").
   */
  description: string;
  enumValues?: readonly string[] | ((ctx: CommandContext) => readonly string[]);
  suggest?: (ctx: CommandContext, partial: string, args: ParsedArgs) => Suggestion[] | Promise<Suggestion[]>;
}

export interface CommandResult {
  ok: boolean;
  message: string;
}

export interface ParsedArgs {
  positional: string[];
  flags: Record<string, string | true>;
  /** The bound positional value, else the flag's text value, else undefined. */
  get(name: string): string | undefined;
  has(name: string): boolean;
  /** A finite number, else undefined. */
  int(name: string): number | undefined;
  /** True for a bare flag, or a value "1", "true", "yes" or "on" in any case. */
  bool(name: string): boolean;
}

export type CommandGroup =
  | "Navigate"
  | "Instance"
  | "Content"
  | "Modpack"
  | "World"
  | "Server"
  | "Skin"
  | "Account"
  | "Settings"
  | "Launcher"
  | "Help";

export interface CommandDef {
  path: readonly string[];
  group: CommandGroup;
  summary: string;
  /** The values of the catalogue summary's placeholders ("{service}"). */
  summaryVars?: Record<string, string>;
  keywords: string;
  args: readonly ArgDef[];
  /** Nothing returned counts as a success without a message; a throw is a failure. */
  run(args: ParsedArgs, ctx: CommandContext): Promise<CommandResult | void> | CommandResult | void;
}

export interface SignatureArg {
  label: string;
  required: boolean;
  active: boolean;
}

export interface CompletionInfo {
  kind: "path" | "arg";
  signature: { path: readonly string[]; summary: string; args: SignatureArg[] } | null;
  suggestions: Suggestion[];
  activeArg: { name: string; description: string; required: boolean; isFlag: boolean } | null;
}

export const ok = (message = ""): CommandResult => ({ ok: true, message });
export const fail = (message: string): CommandResult => ({ ok: false, message });
