// How a command is written back as text: its canonical line, its argument labels and signature.
import type { ArgDef, CommandDef } from "./types";

/** "/" and the path words joined by single spaces. */
export function canonicalText(command: CommandDef): string {
  return `/${command.path.join(" ")}`;
}

/** The name in angle brackets when required, in square brackets when optional. */
export function argLabel(arg: ArgDef): string {
  return arg.required ? `<${arg.name}>` : `[${arg.name}]`;
}

export function positionalArgs(command: CommandDef): ArgDef[] {
  return command.args.filter((arg) => !arg.flag);
}

export function flagArgs(command: CommandDef): ArgDef[] {
  return command.args.filter((arg) => arg.flag);
}

/** The labels of the non-flag arguments joined by spaces. */
export function argSignature(command: CommandDef): string {
  return positionalArgs(command).map(argLabel).join(" ");
}

/** Some non-flag argument is required: choosing the command fills the input instead of running it. */
export function needsArgs(command: CommandDef): boolean {
  return positionalArgs(command).some((arg) => arg.required);
}
