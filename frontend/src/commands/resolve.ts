// Finding what a command line names: instances (with an ambiguity check), and worlds, servers,
// skins, capes, accounts and content by the first good name match.
import type { InstalledContent } from "../api/commands.generated";
import type { Account, AccountStore, Instance } from "../api/types";
import type { CommandContext } from "../store/command_context";

const norm = (text: string) => text.trim().toLowerCase();

/** The instance named by id, exact name, unique prefix or unique substring; the selected one for no text. */
export function resolveInstance(ctx: CommandContext, text: string | undefined): Instance {
  const { instances, instance } = ctx.state();
  if (!text) {
    if (instance) return instance;
    throw new Error(ctx.t("commands.error.noInstanceGiven"));
  }
  const q = norm(text);
  const exact =
    instances.find((candidate) => candidate.id.toLowerCase() === q) ??
    instances.find((candidate) => norm(candidate.name) === q);
  if (exact) return exact;
  const starting = instances.filter((candidate) => norm(candidate.name).startsWith(q));
  if (starting.length === 1) return starting[0];
  // A query that starts exactly one name wins over names that merely contain it.
  const containing = instances.filter((candidate) => norm(candidate.name).includes(q));
  if (containing.length === 1) return containing[0];
  if (containing.length > 1) throw new Error(ctx.t("commands.error.ambiguousInstance", { query: text }));
  throw new Error(ctx.t("commands.error.noInstanceMatching", { query: text }));
}

/** Exact name, else the first name starting with the text, else the first containing it. */
export function findByName<T>(items: readonly T[], text: string, nameOf: (item: T) => string): T | undefined {
  const q = norm(text);
  const names = items.map((item) => norm(nameOf(item) ?? ""));
  const at = [
    names.findIndex((name) => name === q),
    names.findIndex((name) => name.startsWith(q)),
    names.findIndex((name) => name.includes(q)),
  ].find((index) => index >= 0);
  return at === undefined ? undefined : items[at];
}

/** What the palette reads of a `list_mods` row. */
export type ContentEntry = Pick<InstalledContent, "title" | "name" | "filename" | "path" | "source" | "enabled" | "managed">;

export const contentName = (entry: ContentEntry) => entry.title || entry.name || "";

/** Installed content by its title (or name), failing that by its file name. */
export function findContent(entries: readonly ContentEntry[], text: string): ContentEntry | undefined {
  return findByName(entries, text, contentName) ?? findByName(entries, text, (entry) => entry.filename ?? "");
}

/** The account the store selects, else the first account. */
export function selectedAccount(store: AccountStore): Account | null {
  return store.accounts.find((account) => account.id === store.selected) ?? store.accounts[0] ?? null;
}

/** A suggested value with a space is wrapped in double quotes, so it stays one word. */
export function quoted(value: string): string {
  return value.includes(" ") ? `"${value}"` : value;
}
