// Instance: list, launch (optionally into a world or server), stop, select, create, delete, open,
// info and set.
import type { Instance, QuickPlay } from "../../api/types";
import type { CommandContext } from "../../store/command_context";
import { findByName, resolveInstance } from "../resolve";
import { listOf, suggestServers, suggestWorlds } from "../suggest";
import { fail, ok, type CommandDef } from "../types";
import { instanceKeys } from "../value_rules";
import { counted, flag, instanceArg, positional } from "./args";

const target = (args: { get(name: string): string | undefined }, ctx: CommandContext) =>
  resolveInstance(ctx, args.get("instance"));

/** The server flag wins over the world flag; an empty flag value counts as none. */
async function quickPlayTarget(ctx: CommandContext, instance: Instance, server: string, world: string): Promise<QuickPlay | null> {
  if (server) {
    const servers = listOf<{ name: string; ip: string }>(await ctx.api.listServers(instance.id));
    const found = findByName(servers, server, (entry) => entry.name);
    if (!found) throw new Error(`No server "${server}" in ${instance.name}.`);
    return { kind: "server", ip: found.ip };
  }
  if (world) {
    const worlds = listOf<{ name: string; folder: string }>(await ctx.api.listWorlds(instance.id));
    const found = findByName(worlds, world, (entry) => entry.name);
    if (!found) throw new Error(`No world "${world}" in ${instance.name}.`);
    return { kind: "world", folder: found.folder };
  }
  return null;
}

const keyNames = instanceKeys.map((entry) => entry.key);

export const instanceCommands: CommandDef[] = [
  {
    path: ["instance", "list"],
    group: "Instance",
    summary: "Show all instances",
    keywords: "instances packs ls browse",
    args: [],
    run(_args, ctx) {
      const { instances, featuredEnabled } = ctx.state();
      ctx.nav("instances");
      return ok(counted(instances.filter((entry) => featuredEnabled || !entry.featured).length, "instance"));
    },
  },
  {
    path: ["instance", "launch"],
    group: "Instance",
    summary: "Launch an instance (optionally into a world/server)",
    keywords: "play start run boot",
    args: [
      instanceArg,
      flag("world", "world", "join a singleplayer world", { suggest: suggestWorlds }),
      flag("server", "server", "join a server", { suggest: suggestServers }),
    ],
    async run(args, ctx) {
      const instance = target(args, ctx);
      const quickPlay = await quickPlayTarget(ctx, instance, args.get("server") ?? "", args.get("world") ?? "");
      ctx.play(instance.id, quickPlay);
      return ok(`Launching ${instance.name}…`);
    },
  },
  {
    path: ["instance", "stop"],
    group: "Instance",
    summary: "Stop a running instance",
    keywords: "kill quit close",
    args: [instanceArg],
    run(args, ctx) {
      const instance = target(args, ctx);
      if (!ctx.state().runningIds.has(instance.id)) return fail(`${instance.name} isn't running.`);
      // The root stops the selected instance.
      ctx.selectInstance(instance.id);
      ctx.stop();
      return ok(`Stopping ${instance.name}…`);
    },
  },
  {
    path: ["instance", "select"],
    group: "Instance",
    summary: "Switch to an instance",
    keywords: "switch use active",
    args: [instanceArg],
    run(args, ctx) {
      const instance = target(args, ctx);
      ctx.selectInstance(instance.id);
      ctx.nav("play");
      return ok(`Switched to ${instance.name}.`);
    },
  },
  {
    path: ["instance", "create"],
    group: "Instance",
    summary: "Add a new instance",
    keywords: "new add modpack import",
    args: [],
    run: (_args, ctx) => ctx.openModal("add-instance"),
  },
  {
    path: ["instance", "delete"],
    group: "Instance",
    summary: "Delete an instance",
    keywords: "remove destroy",
    args: [instanceArg],
    async run(args, ctx) {
      const instance = target(args, ctx);
      await ctx.api.deleteInstance(instance.id);
      ctx.refreshInstances();
      return ok(`Deleted ${instance.name}.`);
    },
  },
  {
    path: ["instance", "open"],
    group: "Instance",
    summary: "Open an instance's game folder",
    keywords: "folder files explorer finder directory",
    args: [instanceArg],
    async run(args, ctx) {
      await ctx.api.openDir(target(args, ctx).id, null);
    },
  },
  {
    path: ["instance", "info"],
    group: "Instance",
    summary: "Show instance details",
    keywords: "details about version",
    args: [instanceArg],
    run(args, ctx) {
      const instance = target(args, ctx);
      const memory = instance.max_memory_mb;
      const ram = typeof memory === "number" ? `${memory}MB` : "default";
      // An absent lock flag counts as locked.
      const lock = instance.modpack_locked === false ? "unlocked" : "locked";
      const loader = instance.loader ?? "vanilla";
      return ok(`${instance.name} - ${loader} ${String(instance.minecraft_version ?? "")}, RAM ${ram}, ${lock}`);
    },
  },
  {
    path: ["instance", "set"],
    group: "Instance",
    summary: "Change an instance setting",
    keywords: "config memory ram java resolution rename notes",
    args: [
      instanceArg,
      positional("key", "enum", "setting to change", { enumValues: keyNames }),
      positional("value", "rest", "new value"),
    ],
    run(args, ctx) {
      const instance = target(args, ctx);
      const key = args.get("key") ?? "";
      const entry = instanceKeys.find((candidate) => candidate.key === key);
      if (!entry) return fail(`Unknown key "${key}". Options: ${keyNames.join(", ")}`);
      const answer = entry.rule(args.get("value") ?? "");
      if ("error" in answer) return fail(answer.error);
      ctx.saveInstance({ ...instance, [entry.field]: answer.value });
      return ok(`${instance.name}: set ${key}.`);
    },
  },
];
