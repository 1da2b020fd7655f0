// Modpack of the selected instance: status, sync, repair, reinstall, lock, unlock, export.
import type { CommandContext } from "../../store/command_context";
import { ok, type CommandDef } from "../types";
import { positional } from "./args";
import { newerVersion } from "../../views/play/play_rules";
import { requireModpack } from "./preconditions";

type Worker = (ctx: CommandContext, instanceId: string) => Promise<unknown>;

function startWorker(path: string, summary: string, keywords: string, verb: string, start: Worker): CommandDef {
  return {
    path: ["modpack", path],
    group: "Modpack",
    summary,
    keywords,
    args: [],
    async run(_args, ctx) {
      const instance = requireModpack(ctx);
      await start(ctx, instance.id);
      return ok(`${verb} ${instance.name}…`);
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
      return ok(locked ? "Modpack locked." : "Modpack unlocked.");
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
      const update = newerVersion(status) ? " (update available)" : "";
      return ok(`${status.name ?? ""}: ${status.installed_version ?? "not installed"} → ${status.latest_version ?? ""}${update}`);
    },
  },
  startWorker("sync", "Sync / update the modpack", "update download apply", "Syncing", (ctx, id) => ctx.api.syncModpack(id)),
  startWorker("repair", "Repair the modpack files", "fix verify rehash", "Repairing", (ctx, id) => ctx.api.repairModpack(id)),
  startWorker("reinstall", "Reinstall the modpack from scratch", "clean fresh", "Reinstalling", (ctx, id) =>
    ctx.api.reinstallModpack(id),
  ),
  lock(true),
  lock(false),
  {
    path: ["modpack", "export"],
    group: "Modpack",
    summary: "Export the modpack to Downloads",
    keywords: "share mrpack curseforge zip",
    args: [positional("format", "enum", "packwiz | modrinth | curseforge", { enumValues: formats })],
    async run(args, ctx) {
      const path = await ctx.api.exportModpack(requireModpack(ctx).id, args.get("format") ?? "");
      return ok(`Exported to ${path}`);
    },
  },
];
