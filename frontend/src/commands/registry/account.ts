// Accounts: list, select, sign in with Microsoft, remove. Like the skin commands they change the
// back end only; the root's account display follows its next load.
import type { Account } from "../../api/types";
import type { CommandContext } from "../../store/command_context";
import { findByName, selectedAccount } from "../resolve";
import { fail, ok, type CommandResult, type CommandDef } from "../types";
import { accountArg } from "./args";

function withAccount(act: (ctx: CommandContext, account: Account) => Promise<CommandResult>): CommandDef["run"] {
  return (args, ctx) => {
    const account = findByName(ctx.state().accounts.accounts, args.get("account") ?? "", (entry) => entry.username ?? "");
    return account ? act(ctx, account) : fail(ctx.t("commands.error.noAccount"));
  };
}

export const accountCommands: CommandDef[] = [
  {
    path: ["account", "list"],
    group: "Account",
    summary: "List accounts",
    keywords: "profiles users ls",
    args: [],
    run(_args, ctx) {
      const store = ctx.state().accounts;
      if (!store.accounts.length) return ok(ctx.t("commands.result.noAccounts"));
      const selected = selectedAccount(store);
      return ok(store.accounts.map((account) => `${account.username ?? ""}${account === selected ? " *" : ""}`).join(", "));
    },
  },
  {
    path: ["account", "select"],
    group: "Account",
    summary: "Switch active account",
    keywords: "use switch active",
    args: [accountArg],
    run: withAccount(async (ctx, account) => {
      await ctx.api.selectAccount(account.id);
      return ok(ctx.t("commands.result.accountSelected", { name: account.username ?? "" }));
    }),
  },
  {
    path: ["account", "login"],
    group: "Account",
    summary: "Sign in with Microsoft",
    keywords: "add microsoft msa signin",
    args: [],
    run: (_args, ctx) => ctx.startMsLogin(),
  },
  {
    path: ["account", "remove"],
    group: "Account",
    summary: "Remove an account",
    keywords: "delete signout logout",
    args: [accountArg],
    run: withAccount(async (ctx, account) => {
      await ctx.api.removeAccount(account.id);
      return ok(ctx.t("commands.result.accountRemoved", { name: account.username ?? "" }));
    }),
  },
];
