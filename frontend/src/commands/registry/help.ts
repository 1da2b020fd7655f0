// Help: in the palette an action line starting with "help" becomes a filtered command list; run as
// a line it only says how to use the language.
import { ok, type CommandDef } from "../types";
import { positional } from "./args";

export const helpCommands: CommandDef[] = [
  {
    path: ["help"],
    group: "Help",
    summary: "Browse every command",
    keywords: "commands usage cheatsheet list ? what can you do",
    args: [positional("area", "string", "commands.args.helpArea", { required: false })],
    run: (_args, ctx) => ok(ctx.t("commands.result.help")),
  },
];
