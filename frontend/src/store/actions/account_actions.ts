// The actions on the accounts: choosing one (asking first where the selected instance overrides
// it), adding, removing and the Microsoft sign-in.
import * as api from "../../api";
import { failureText } from "../../api/failure_text";
import { selectedInstance } from "../derived";
import { ignore, type ActionContext } from "./action_context";
import type { RootActions } from "./root_actions";

export type AccountActions = Pick<
  RootActions,
  "selectAccount" | "confirmOverride" | "removeAccount" | "addOfflineAccount" | "startMsLogin"
>;

export function createAccountActions({ patch, state, toBanner, actions }: ActionContext): AccountActions {
  return {
    selectAccount(accountId) {
      const instance = selectedInstance(state());
      if (instance?.account_override && instance.account_override !== accountId) {
        patch({ overrideConfirm: { instance, accountId } });
        return;
      }
      api
        .selectAccount(accountId)
        .then((accounts) => patch({ accounts }))
        .catch(ignore);
    },

    confirmOverride() {
      const question = state().overrideConfirm;
      if (!question) return;
      patch({ overrideConfirm: null });
      const instance = state().instances.find((entry) => entry.id === question.instance.id) ?? question.instance;
      actions().saveInstance({ ...instance, account_override: null });
      api
        .selectAccount(question.accountId)
        .then((accounts) => patch({ accounts }))
        .catch(ignore);
    },

    removeAccount(accountId) {
      api
        .removeAccount(accountId)
        .then((accounts) => patch({ accounts }))
        .catch(toBanner);
    },

    async addOfflineAccount(username) {
      try {
        patch({ accounts: await api.addOfflineAccount(username) });
      } catch (failure) {
        toBanner(failure);
      }
    },

    startMsLogin() {
      patch({ msLogin: { status: "starting" } });
      api.startMicrosoftLogin().catch((failure) => patch({ msLogin: { status: "error", message: failureText(failure) } }));
    },
  };
}
