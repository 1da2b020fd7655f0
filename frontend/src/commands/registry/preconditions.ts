// What the groups need before they run; each failure is raised, so the runner shows it with "Error: ".
import type { Account, Instance } from "../../api/types";
import type { CommandContext } from "../../store/command_context";
import { selectedAccount } from "../resolve";

/** Content, World and Server commands act on the selected instance. */
export function requireInstance(ctx: CommandContext): Instance {
  const instance = ctx.state().instance;
  if (!instance) throw new Error(ctx.t("commands.error.noInstance"));
  return instance;
}

export function requireModpack(ctx: CommandContext): Instance {
  const instance = requireInstance(ctx);
  if ((instance.pack?.kind ?? "none") === "none") throw new Error(ctx.t("commands.error.notModpack", { name: instance.name }));
  return instance;
}

export function requireSkinAccount(ctx: CommandContext): Account {
  const account = selectedAccount(ctx.state().accounts);
  if (!account) throw new Error(ctx.t("commands.error.noAccountSignedIn"));
  if (account.kind !== "microsoft") throw new Error(ctx.t("commands.error.skinsNeedMicrosoft"));
  return account;
}
