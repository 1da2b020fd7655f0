// The skin view's entry for the root's table: the current account, rebuilt when it changes.
import type { ViewHandOff } from "../../store/view_types";
import { currentAccount } from "../../store/selection";
import { SkinScreen } from "./skin_screen";

export function renderSkinView({ state }: ViewHandOff) {
  const account = currentAccount(state.accounts);
  return <SkinScreen key={account?.id ?? ""} accountId={account?.id ?? null} username={account?.username ?? null} />;
}
