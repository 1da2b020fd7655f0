// What the groups need before they run; each failure is raised, so the runner shows it with "Error: ".
import type { Account, Instance } from "../../api/types";
import type { CommandContext } from "../../store/command_context";
import { selectedAccount } from "../resolve";

/** Content, World and Server commands act on the selected instance. */
export function requireInstance(ctx: CommandContext): Instance {
  const instance = ctx.state().instance;
  if (!instance) throw new Error("No instance selected.");
  return instance;
}

export function requireModpack(ctx: CommandContext): Instance {
  const instance = requireInstance(ctx);
  if ((instance.pack?.kind ?? "none") === "none") throw new Error(`${instance.name} is not a modpack instance.`);
  return instance;
}

export function requireSkinAccount(ctx: CommandContext): Account {
  const account = selectedAccount(ctx.state().accounts);
  if (!account) throw new Error("No account signed in.");
  if (account.kind !== "microsoft") throw new Error("Skins require a Microsoft account.");
  return account;
}
