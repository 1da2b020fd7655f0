// Modpack of the selected instance: status, sync, repair, reinstall, lock, unlock, export.
import type { CommandContext } from "../../store/command_context";
import { ok, type CommandDef } from "../types";
import { positional } from "./args";
import { newerVersion } from "../../views/play/play_rules";
import { requireModpack } from "./preconditions";

type Worker = (ctx: CommandContext, instanceId: string) => Promise<unknown>;

/** `started` is the result's catalogue key, filled with the instance's name. */
function startWorker(path: string, summary: string, keywords: string, started: string, start: Worker): CommandDef {
  return {
    path: ["modpack", path],
    group: "Modpack",
    summary,
    keywords,
    args: [],
    async run(_args, ctx) {
      const instance = requireModpack(ctx);
      await start(ctx, instance.id);
      return ok(ctx.t(started, { name: instance.name }));
    },
  };
}

function lock(locked: boolean): CommandDef {
  return {
    path: ["modpack", locked ? "lock" : "unlock"],
    group: "Modpack",
    summary: locked ? "Lock the modpack" : "Unlock the modpack",
    keywords: "managed auto-update protect",
    args: [],
    async run(_args, ctx) {
      await ctx.api.setModpackLocked(requireModpack(ctx).id, locked);
      ctx.refreshInstances();
      return ok(ctx.t(locked ? "commands.result.modpackLocked" : "commands.result.modpackUnlocked"));
    },
  };
}

const formats = ["packwiz", "modrinth", "curseforge"];

export const modpackCommands: CommandDef[] = [
  {
    path: ["modpack", "status"],
    group: "Modpack",
    summary: "Show modpack status",
    keywords: "version update check",
    args: [],
    async run(_args, ctx) {
      const status = await ctx.api.modpackStatus(requireModpack(ctx).id);
      // An update only for a newer version: the same version with files that failed is none.
      const key = newerVersion(status) ? "commands.result.modpackStatusUpdate" : "commands.result.modpackStatus";
      return ok(
        ctx.t(key, {
          name: status.name ?? "",
          installed: status.installed_version ?? ctx.t("commands.result.modpackNotInstalled"),
          latest: status.latest_version ?? "",
        }),
      );
    },
  },
  startWorker("sync", "Sync / update the modpack", "update download apply", "commands.result.modpackSyncing", (ctx, id) =>
    ctx.api.syncModpack(id),
  ),
  startWorker("repair", "Repair the modpack files", "fix verify rehash", "commands.result.modpackRepairing", (ctx, id) =>
    ctx.api.repairModpack(id),
  ),
  startWorker("reinstall", "Reinstall the modpack from scratch", "clean fresh", "commands.result.modpackReinstalling", (ctx, id) =>
    ctx.api.reinstallModpack(id),
  ),
  lock(true),
  lock(false),
  {
    path: ["modpack", "export"],
    group: "Modpack",
    summary: "Export the modpack to Downloads",
    keywords: "share mrpack curseforge zip",
    args: [positional("format", "enum", "", { enumValues: formats })],
    async run(args, ctx) {
      const path = await ctx.api.exportModpack(requireModpack(ctx).id, args.get("format") ?? "");
      return ok(ctx.t("commands.result.modpackExported", { path }));
    },
  },
];
