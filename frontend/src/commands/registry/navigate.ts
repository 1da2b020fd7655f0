// Navigate: `go` with a view id, and one `open:` command per view.
import type { CommandContext } from "../../store/command_context";
import type { ViewId } from "../../store/views";
import { fail, type CommandResult, type CommandDef } from "../types";
import { positional } from "./args";

export const navigationViews: readonly { view: ViewId; label: string; keywords: string }[] = [
  { view: "play", label: "Play", keywords: "home launch" },
  { view: "instances", label: "Instances", keywords: "packs list" },
  { view: "global-files", label: "Global Files", keywords: "sync shared configs schematics symlinks profiles" },
  { view: "mods", label: "Content", keywords: "mods resourcepacks shaders" },
  { view: "worlds", label: "Worlds", keywords: "saves singleplayer" },
  { view: "servers", label: "Servers", keywords: "multiplayer" },
  { view: "skin", label: "Skin", keywords: "appearance cape" },
  { view: "screenshots", label: "Screenshots", keywords: "images" },
  { view: "settings", label: "Settings", keywords: "preferences options" },
];

function open(ctx: CommandContext, view: ViewId): CommandResult | void {
  if (view === "global-files" && ctx.state().settings?.global_files_enabled !== true)
    return fail(ctx.t("commands.error.globalFilesDisabled"));
  ctx.nav(view);
}

const go: CommandDef = {
  path: ["go"],
  group: "Navigate",
  summary: "Go to a view",
  keywords: "navigate open tab view",
  args: [positional("view", "enum", "commands.args.view", { enumValues: navigationViews.map((entry) => entry.view) })],
  run(args, ctx) {
    const typed = args.get("view") ?? "";
    const known = navigationViews.find((entry) => entry.view === typed.toLowerCase());
    if (!known) return fail(ctx.t("commands.error.unknownView", { view: typed }));
    return open(ctx, known.view);
  },
};

export const navigateCommands: CommandDef[] = [
  go,
  ...navigationViews.map(
    ({ view, label, keywords }): CommandDef => ({
      path: [`open:${view}`],
      group: "Navigate",
      summary: `Open ${label}`,
      keywords: `${label} ${keywords} go to tab`,
      args: [],
      run: (_args, ctx) => open(ctx, view),
    }),
  ),
];
