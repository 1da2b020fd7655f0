// Worlds of the selected instance: list, play, back up, delete.
import type { CommandContext } from "../../store/command_context";
import { findByName } from "../resolve";
import { fail, ok, type CommandResult, type CommandDef, type ParsedArgs } from "../types";
import { worldArg } from "./args";
import { requireInstance } from "./preconditions";

interface World {
  name: string;
  folder: string;
}

async function worlds(ctx: CommandContext) {
  const instance = requireInstance(ctx);
  return { instance, worlds: await ctx.api.listWorlds(instance.id) };
}

function withWorld(act: (ctx: CommandContext, instanceId: string, world: World) => Promise<CommandResult>): CommandDef["run"] {
  return async (args: ParsedArgs, ctx) => {
    const { instance, worlds: list } = await worlds(ctx);
    const world = findByName(list, args.get("world") ?? "", (entry) => entry.name);
    return world ? act(ctx, instance.id, world) : fail(ctx.t("commands.error.noWorld"));
  };
}

export const worldCommands: CommandDef[] = [
  {
    path: ["world", "list"],
    group: "World",
    summary: "Show singleplayer worlds",
    keywords: "saves ls browse",
    args: [],
    async run(_args, ctx) {
      const { instance, worlds: list } = await worlds(ctx);
      ctx.nav("worlds");
      return ok(ctx.t("commands.result.worldList", { count: list.length, instance: instance.name }));
    },
  },
  {
    path: ["world", "play"],
    group: "World",
    summary: "Launch directly into a world",
    keywords: "open join singleplayer",
    args: [worldArg],
    run: withWorld(async (ctx, instanceId, world) => {
      ctx.play(instanceId, { kind: "world", folder: world.folder });
      return ok(ctx.t("commands.result.launchingWorld", { name: world.name }));
    }),
  },
  {
    path: ["world", "backup"],
    group: "World",
    summary: "Back up a world",
    keywords: "save copy zip archive",
    args: [worldArg],
    run: withWorld(async (ctx, instanceId, world) => {
      const path = await ctx.api.backupWorld(instanceId, world.folder);
      return ok(ctx.t("commands.result.worldBackedUp", { name: world.name, path: String(path ?? "") }));
    }),
  },
  {
    path: ["world", "delete"],
    group: "World",
    summary: "Delete a world",
    keywords: "remove destroy",
    args: [worldArg],
    run: withWorld(async (ctx, instanceId, world) => {
      await ctx.api.deleteWorld(instanceId, world.folder);
      return ok(ctx.t("commands.result.worldDeleted", { name: world.name }));
    }),
  },
];
