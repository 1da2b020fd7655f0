// Saved skins and capes of the selected Microsoft account. They change the back end only: the
// command context has nothing to reload the account display, which follows the root's next load.
import type { SavedSkin } from "../../api/commands.generated";
import type { CommandContext } from "../../store/command_context";
import { findByName } from "../resolve";
import { fail, ok, type CommandResult, type CommandDef } from "../types";
import { capeArg, skinArg } from "./args";
import { requireSkinAccount } from "./preconditions";

async function savedSkins(ctx: CommandContext): Promise<{ accountId: string; skins: SavedSkin[] }> {
  const account = requireSkinAccount(ctx);
  const library = await ctx.api.listSkins(account.id);
  return { accountId: account.id, skins: library?.skins ?? [] };
}

function withSkin(act: (ctx: CommandContext, accountId: string, skin: SavedSkin) => Promise<CommandResult>): CommandDef["run"] {
  return async (args, ctx) => {
    const { accountId, skins } = await savedSkins(ctx);
    const skin = findByName(skins, args.get("skin") ?? "", (entry) => entry.name);
    return skin ? act(ctx, accountId, skin) : fail(ctx.t("commands.error.noSkin"));
  };
}

export const skinCommands: CommandDef[] = [
  {
    path: ["skin", "list"],
    group: "Skin",
    summary: "Show saved skins",
    keywords: "appearance presets ls browse",
    args: [],
    async run(_args, ctx) {
      const { skins } = await savedSkins(ctx);
      ctx.nav("skin");
      return ok(ctx.t("commands.result.skinList", { count: skins.length }));
    },
  },
  {
    path: ["skin", "apply"],
    group: "Skin",
    summary: "Apply a saved skin",
    keywords: "wear use set equip",
    args: [skinArg],
    run: withSkin(async (ctx, accountId, skin) => {
      await ctx.api.applySavedSkin(accountId, skin.id);
      return ok(ctx.t("commands.result.skinApplied", { name: skin.name }));
    }),
  },
  {
    path: ["skin", "delete"],
    group: "Skin",
    summary: "Delete a saved skin",
    keywords: "remove",
    args: [skinArg],
    run: withSkin(async (ctx, accountId, skin) => {
      await ctx.api.deleteSkin(accountId, skin.id);
      return ok(ctx.t("commands.result.skinDeleted", { name: skin.name }));
    }),
  },
  {
    path: ["skin", "cape"],
    group: "Skin",
    summary: "Equip a cape (or 'none')",
    keywords: "cloak back",
    args: [capeArg],
    async run(args, ctx) {
      const account = requireSkinAccount(ctx);
      const wanted = args.get("cape") ?? "";
      if (wanted.toLowerCase() === "none") {
        await ctx.api.setCape(account.id, null);
        return ok(ctx.t("commands.result.capeRemoved"));
      }
      const profile = await ctx.api.skinProfile(account.id);
      const cape = findByName(profile.capes ?? [], wanted, (entry) => entry.name);
      if (!cape) return fail(ctx.t("commands.error.noCape"));
      await ctx.api.setCape(account.id, cape.id);
      return ok(ctx.t("commands.result.capeEquipped", { name: cape.name }));
    },
  },
];
