// Where argument suggestions come from: the root's state and the back end's lists. Every source
// answers an empty list on any failure or when what it needs (an instance, an account) is missing.
import type { CommandContext } from "../store/command_context";
import { contentName, quoted, selectedAccount } from "./resolve";
import type { Suggestion } from "./types";

type Source = (ctx: CommandContext) => Promise<Suggestion[]> | Suggestion[];

function guarded(source: Source): (ctx: CommandContext) => Promise<Suggestion[]> {
  return async (ctx) => {
    try {
      return await source(ctx);
    } catch {
      return [];
    }
  };
}

const named = (name: string, hint?: string): Suggestion => ({ value: quoted(name), label: name, hint });

function selectedInstanceId(ctx: CommandContext): string {
  const id = ctx.state().selectedId;
  if (!id) throw new Error("no instance");
  return id;
}

/** The selected account when it is a Microsoft account: skins and capes exist only there. */
export function microsoftAccountId(ctx: CommandContext): string {
  const account = selectedAccount(ctx.state().accounts);
  if (!account || account.kind !== "microsoft") throw new Error("no Microsoft account");
  return account.id;
}

export const suggestInstances = guarded((ctx) => {
  const { instances, featuredEnabled } = ctx.state();
  return instances
    .filter((instance) => featuredEnabled || !instance.featured)
    .map((instance) => named(instance.name, instance.id));
});

export const suggestContent = guarded(async (ctx) => {
  const entries = await ctx.api.listMods(selectedInstanceId(ctx));
  return entries.map((entry) =>
    named(contentName(entry), entry.enabled === false ? ctx.t("commands.hint.contentOff", { source: entry.source ?? "" }) : entry.source),
  );
});

export const suggestWorlds = guarded(async (ctx) => {
  const worlds = await ctx.api.listWorlds(selectedInstanceId(ctx));
  return worlds.map((world) => named(world.name, world.folder));
});

export const suggestServers = guarded(async (ctx) => {
  const servers = await ctx.api.listServers(selectedInstanceId(ctx));
  return servers.map((server) => named(server.name, server.ip));
});

export const suggestSkins = guarded(async (ctx) => {
  const library = await ctx.api.listSkins(microsoftAccountId(ctx));
  return (library.skins ?? []).map((skin) => named(skin.name, skin.id === library.selected ? ctx.t("commands.hint.active") : skin.model));
});

export const suggestCapes = guarded(async (ctx) => {
  const profile = await ctx.api.skinProfile(microsoftAccountId(ctx));
  return [{ value: "none" }, ...(profile.capes ?? []).map((cape) => named(cape.name))];
});

export const suggestAccounts = guarded((ctx) => {
  const store = ctx.state().accounts;
  const selected = selectedAccount(store);
  return store.accounts.map((account) =>
    named(account.username ?? "", account === selected ? ctx.t("commands.hint.active") : account.kind),
  );
});
