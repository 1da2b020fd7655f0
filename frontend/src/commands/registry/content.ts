// Content of the selected instance: list, search, install the top match, remove, enable, disable,
// update all.
import type { SearchHit } from "../../api/commands.generated";
import { defaultContentFilters } from "../../api/content_filters";
import type { CommandContext } from "../../store/command_context";
import { contentName, findContent, type ContentEntry } from "../resolve";
import { fail, ok, type CommandResult, type CommandDef, type ParsedArgs } from "../types";
import { contentNameArg, flag, positional } from "./args";
import { requireInstance } from "./preconditions";

const sources = ["modrinth", "curseforge"];
const sourceFlag = flag("source", "enum", "", { enumValues: sources });
const sourceOf = (args: ParsedArgs) => args.get("source") || "modrinth";

async function search(ctx: CommandContext, args: ParsedArgs): Promise<{ instanceId: string; hits: SearchHit[] }> {
  const instance = requireInstance(ctx);
  const query = args.get("query") ?? "";
  const answer = await ctx.api.searchContent(instance.id, query, "mod", sourceOf(args), 0, defaultContentFilters());
  return { instanceId: instance.id, hits: answer };
}

async function installedEntry(
  ctx: CommandContext,
  args: ParsedArgs,
): Promise<{ instanceId: string; entry: ContentEntry | undefined }> {
  const instance = requireInstance(ctx);
  const entries = await ctx.api.listMods(instance.id);
  return { instanceId: instance.id, entry: findContent(entries, args.get("name") ?? "") };
}

function toggle(enabled: boolean): CommandDef["run"] {
  return async (args, ctx): Promise<CommandResult> => {
    const { instanceId, entry } = await installedEntry(ctx, args);
    if (!entry) return fail(ctx.t("commands.error.noContent"));
    await ctx.api.setContentEnabled(instanceId, entry.path, enabled);
    return ok(ctx.t(enabled ? "commands.result.contentEnabled" : "commands.result.contentDisabled", { name: contentName(entry) }));
  };
}

export const contentCommands: CommandDef[] = [
  {
    path: ["content", "list"],
    group: "Content",
    summary: "Show installed content",
    keywords: "mods ls installed browse",
    args: [],
    async run(_args, ctx) {
      const instance = requireInstance(ctx);
      const entries = await ctx.api.listMods(instance.id);
      ctx.nav("mods");
      return ok(ctx.t("commands.result.contentList", { count: entries.length, instance: instance.name }));
    },
  },
  {
    path: ["content", "search"],
    group: "Content",
    summary: "Search for mods",
    keywords: "find browse modrinth curseforge",
    args: [positional("query", "rest", "commands.args.searchTerms"), sourceFlag],
    async run(args, ctx) {
      const { hits } = await search(ctx, args);
      return ok(hits.length ? hits.slice(0, 8).map((hit) => hit.title).join(", ") : ctx.t("commands.result.noResults"));
    },
  },
  {
    path: ["content", "install"],
    group: "Content",
    summary: "Search & install the top match",
    keywords: "add mod modrinth curseforge",
    args: [positional("query", "rest", "commands.args.modToInstall"), sourceFlag],
    async run(args, ctx) {
      const { instanceId, hits } = await search(ctx, args);
      const top = hits[0];
      if (!top) return fail(ctx.t("commands.error.noMod"));
      const filters = defaultContentFilters();
      const answer = await ctx.api.installContent(instanceId, top.project_id, "mod", sourceOf(args), filters, null);
      const deps = answer?.dependencies?.length ?? 0;
      return ok(
        deps
          ? ctx.t("commands.result.contentInstalledWithDeps", { name: top.title, count: deps })
          : ctx.t("commands.result.contentInstalled", { name: top.title }),
      );
    },
  },
  {
    path: ["content", "remove"],
    group: "Content",
    summary: "Remove installed content",
    keywords: "delete uninstall",
    args: [contentNameArg],
    async run(args, ctx) {
      const { instanceId, entry } = await installedEntry(ctx, args);
      if (!entry) return fail(ctx.t("commands.error.noContent"));
      if (entry.managed) return fail(ctx.t("commands.error.contentManaged", { name: contentName(entry) }));
      await ctx.api.removeContent(instanceId, entry.path);
      return ok(ctx.t("commands.result.contentRemoved", { name: contentName(entry) }));
    },
  },
  {
    path: ["content", "enable"],
    group: "Content",
    summary: "Enable a mod",
    keywords: "toggle on off",
    args: [contentNameArg],
    run: toggle(true),
  },
  {
    path: ["content", "disable"],
    group: "Content",
    summary: "Disable a mod",
    keywords: "toggle on off",
    args: [contentNameArg],
    run: toggle(false),
  },
  {
    path: ["content", "update-all"],
    group: "Content",
    summary: "Update all added content",
    keywords: "upgrade latest bump",
    args: [],
    async run(_args, ctx) {
      const updated = await ctx.api.updateAllContent(requireInstance(ctx).id);
      return ok(
        updated.length
          ? ctx.t("commands.result.contentUpdated", { count: updated.length })
          : ctx.t("commands.result.contentUpToDate"),
      );
    },
  },
];
