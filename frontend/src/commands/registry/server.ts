// Saved servers of the selected instance: list, join, ping.
import type { ServerEntry } from "../../api/commands.generated";
import type { CommandContext } from "../../store/command_context";
import { findByName } from "../resolve";
import { fail, ok, type CommandResult, type CommandDef } from "../types";
import { serverArg } from "./args";
import { requireInstance } from "./preconditions";

async function servers(ctx: CommandContext) {
  const instance = requireInstance(ctx);
  return { instance, servers: await ctx.api.listServers(instance.id) };
}

function withServer(act: (ctx: CommandContext, instanceId: string, server: ServerEntry) => Promise<CommandResult>): CommandDef["run"] {
  return async (args, ctx) => {
    const { instance, servers: list } = await servers(ctx);
    const server = findByName(list, args.get("server") ?? "", (entry) => entry.name);
    return server ? act(ctx, instance.id, server) : fail(ctx.t("commands.error.noServer"));
  };
}

export const serverCommands: CommandDef[] = [
  {
    path: ["server", "list"],
    group: "Server",
    summary: "Show saved servers",
    keywords: "multiplayer ls browse",
    args: [],
    async run(_args, ctx) {
      const { instance, servers: list } = await servers(ctx);
      ctx.nav("servers");
      return ok(ctx.t("commands.result.serverList", { count: list.length, instance: instance.name }));
    },
  },
  {
    path: ["server", "join"],
    group: "Server",
    summary: "Launch & join a server",
    keywords: "connect play multiplayer",
    args: [serverArg],
    run: withServer(async (ctx, instanceId, server) => {
      ctx.play(instanceId, { kind: "server", ip: server.ip });
      return ok(ctx.t("commands.result.joiningServer", { name: server.name }));
    }),
  },
  {
    path: ["server", "ping"],
    group: "Server",
    summary: "Ping a server",
    keywords: "status online players",
    args: [serverArg],
    run: withServer(async (ctx, _instanceId, server) => {
      const status = await ctx.api.pingServer(server.ip);
      if (!status?.online) return fail(ctx.t("commands.error.serverOffline", { name: server.name }));
      return ok(
        ctx.t("commands.result.serverPing", {
          name: server.name,
          online: String(status.players_online),
          max: String(status.players_max),
          ping: String(status.ping_ms),
        }),
      );
    }),
  },
];
