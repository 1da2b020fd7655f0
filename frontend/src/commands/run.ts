// Running a line of one or more commands, one after another, reporting through toasts. The first
// failure ends the line: earlier commands keep their effect, later ones never start.
import type { TFunction } from "../i18n";
import type { CommandContext } from "../store/command_context";
import { missingArgs, resolveCommandLine } from "./parse";
import { COMMANDS } from "./registry";

/** A failure raised by the registry reads "Error: …"; a refused back-end call is its own text. */
function failureText(failure: unknown, t: TFunction): string {
  return failure instanceof Error ? t("commands.error.failed", { message: failure.message }) : String(failure);
}

/** Runs the commands of a line split at ";" and line breaks; resolves once the line has ended. */
export async function runCommandLine(text: string, ctx: CommandContext): Promise<void> {
  const segments = text
    .split(/[;\r\n]/)
    .map((segment) => segment.trim())
    .filter(Boolean);
  for (const segment of segments) {
    const resolved = resolveCommandLine(segment, COMMANDS, ctx.t);
    if (!resolved) continue;
    if ("error" in resolved) {
      ctx.toast(resolved.error, "error");
      return;
    }
    const missing = missingArgs(resolved, ctx.t);
    if (missing) {
      ctx.toast(`${resolved.command.path.join(" ")} - ${missing}`, "error");
      return;
    }
    try {
      const result = await resolved.command.run(resolved.args, ctx);
      if (result && !result.ok) {
        ctx.toast(result.message, "error");
        return;
      }
      if (result?.message) ctx.toast(result.message, "success");
    } catch (failure) {
      ctx.toast(failureText(failure, ctx.t), "error");
      return;
    }
  }
}
