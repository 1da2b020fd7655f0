// Values the root derives from its state for the views, the sidebar and its own handlers.
import type { Account, Instance } from "../api/types";
import { currentAccount, featuredEnabled } from "./selection";
import type { RootState } from "./state";

export function selectedInstance(state: RootState): Instance | null {
  return state.instances.find((instance) => instance.id === state.selectedId) ?? null;
}

export function skinsAvailable(state: RootState): boolean {
  return currentAccount(state.accounts)?.kind === "microsoft";
}

/** The selected instance's `account_override`, when an account with that id exists. */
export function overrideAccount(state: RootState): Account | null {
  const wanted = selectedInstance(state)?.account_override;
  if (!wanted) return null;
  return state.accounts.accounts.find((account) => account.id === wanted) ?? null;
}

export function canPlay(state: RootState): boolean {
  return state.accounts.accounts.length > 0;
}

/** A pack's content is locked unless the instance says otherwise. */
export function locked(state: RootState): boolean {
  return selectedInstance(state)?.modpack_locked ?? true;
}

/** The selected instance has a pack whose status is known and names no installed version. */
export function notInstalled(state: RootState): boolean {
  const kind = selectedInstance(state)?.pack?.kind;
  return kind !== undefined && kind !== "none" && state.modStatus !== null && !state.modStatus.installed_version;
}

/** A featured instance counts only while featured packs are shown. */
function visible(state: RootState): Instance | null {
  const instance = selectedInstance(state);
  if (!instance) return null;
  return instance.featured && !featuredEnabled(state.settings) ? null : instance;
}

const hasText = (value: unknown): value is string => typeof value === "string" && value.trim() !== "";

/** Which of the two feeds of the play view are polled for the selected instance. */
export function feedPolling(state: RootState): { news: boolean; players: boolean } {
  const instance = visible(state);
  return {
    news: instance !== null && instance.show_news === true && hasText(instance.news_url),
    players: instance !== null && instance.show_playercount === true && hasText(instance.playercount_url),
  };
}

/** The server the play view names beside the player count. */
export function playerCountAddress(state: RootState): string {
  const instance = selectedInstance(state);
  if (!instance) return "";
  if (instance.auto_join?.kind === "server") return instance.auto_join.ip;
  const featured = state.featured.find((pack) => pack.id === instance.id)?.server?.ip;
  if (hasText(featured)) return featured;
  return hasText(instance.playercount_url) ? instance.playercount_url : "";
}
