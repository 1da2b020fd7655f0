// Instance: list, launch (optionally into a world or server), stop, select, create, delete, open,
// info and set.
import type { Instance, QuickPlay } from "../../api/types";
import type { CommandContext } from "../../store/command_context";
import { findByName, resolveInstance } from "../resolve";
import { suggestServers, suggestWorlds } from "../suggest";
import { fail, ok, type CommandDef } from "../types";
import { instanceKeys } from "../value_rules";
import { flag, instanceArg, positional } from "./args";

const target = (args: { get(name: string): string | undefined }, ctx: CommandContext) =>
  resolveInstance(ctx, args.get("instance"));

/** The server flag wins over the world flag; an empty flag value counts as none. */
async function quickPlayTarget(ctx: CommandContext, instance: Instance, server: string, world: string): Promise<QuickPlay | null> {
  if (server) {
    const servers = await ctx.api.listServers(instance.id);
    const found = findByName(servers, server, (entry) => entry.name);
    if (!found) throw new Error(ctx.t("commands.error.noServerIn", { server, instance: instance.name }));
    return { kind: "server", ip: found.ip };
  }
  if (world) {
    const worlds = await ctx.api.listWorlds(instance.id);
    const found = findByName(worlds, world, (entry) => entry.name);
    if (!found) throw new Error(ctx.t("commands.error.noWorldIn", { world, instance: instance.name }));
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
      const count = instances.filter((entry) => featuredEnabled || !entry.featured).length;
      return ok(ctx.t("commands.result.instanceList", { count }));
    },
  },
  {
    path: ["instance", "launch"],
    group: "Instance",
    summary: "Launch an instance (optionally into a world/server)",
    keywords: "play start run boot",
    args: [
      instanceArg,
      flag("world", "world", "commands.args.joinWorld", { suggest: suggestWorlds }),
      flag("server", "server", "commands.args.joinServer", { suggest: suggestServers }),
    ],
    async run(args, ctx) {
      const instance = target(args, ctx);
      const quickPlay = await quickPlayTarget(ctx, instance, args.get("server") ?? "", args.get("world") ?? "");
      ctx.play(instance.id, quickPlay);
      return ok(ctx.t("commands.result.launching", { name: instance.name }));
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
      if (!ctx.state().runningIds.has(instance.id)) return fail(ctx.t("commands.error.notRunning", { name: instance.name }));
      // The root stops the selected instance.
      ctx.selectInstance(instance.id);
      ctx.stop();
      return ok(ctx.t("commands.result.stopping", { name: instance.name }));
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
      return ok(ctx.t("commands.result.instanceSelected", { name: instance.name }));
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
      return ok(ctx.t("commands.result.instanceDeleted", { name: instance.name }));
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
      const ram =
        typeof memory === "number" ? ctx.t("commands.result.infoMemory", { megabytes: memory }) : ctx.t("commands.result.infoDefaultMemory");
      // An absent lock flag counts as locked.
      const lock = ctx.t(instance.modpack_locked === false ? "commands.result.infoUnlocked" : "commands.result.infoLocked");
      // "vanilla" stands for no loader, as the loader ids do: not words.
      const loader = instance.loader ?? "vanilla";
      const version = String(instance.minecraft_version ?? "");
      return ok(ctx.t("commands.result.instanceInfo", { name: instance.name, loader, version, memory: ram, lock }));
    },
  },
  {
    path: ["instance", "set"],
    group: "Instance",
    summary: "Change an instance setting",
    keywords: "config memory ram java resolution rename notes",
    args: [
      instanceArg,
      positional("key", "enum", "commands.args.instanceKey", { enumValues: keyNames }),
      positional("value", "rest", "commands.args.newValue"),
    ],
    run(args, ctx) {
      const instance = target(args, ctx);
      const key = args.get("key") ?? "";
      const entry = instanceKeys.find((candidate) => candidate.key === key);
      if (!entry) return fail(ctx.t("commands.error.unknownInstanceKey", { key, keys: keyNames.join(", ") }));
      const answer = entry.rule(args.get("value") ?? "");
      if ("error" in answer) return fail(ctx.t(answer.error.key, answer.error.vars));
      ctx.saveInstance({ ...instance, [entry.field]: answer.value });
      return ok(ctx.t("commands.result.instanceSet", { name: instance.name, key }));
    },
  },
];
