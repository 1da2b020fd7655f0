// The question asked before choosing an account while the selected instance always uses another.
import { TriangleAlert } from "lucide-react";
import { useId, useRef } from "react";
import type { AccountStore } from "../api/types";
import { FrameDialog } from "../components/frame_dialog";
import { useDelayedClose } from "../components/widgets";
import { useT } from "../i18n";
import "./account_override.css";

/** How the question names the chosen account: its user name, else its id. */
export function overrideAccountName(store: AccountStore, accountId: string): string {
  return store.accounts.find((account) => account.id === accountId)?.username || accountId;
}

export interface AccountOverrideConfirmProps {
  instanceName: string;
  /** See `overrideAccountName`. */
  accountName: string;
  /** The root clears the override, selects the account and closes the question. */
  onConfirm: () => void;
  /** Nothing changes; the root closes the question. */
  onCancel: () => void;
}

export function AccountOverrideConfirm({ instanceName, accountName, onConfirm, onCancel }: AccountOverrideConfirmProps) {
  const t = useT();
  const titleId = useId();
  // Both answers play the exit animation first; the first one given decides what runs after it.
  const answer = useRef<"confirm" | "cancel" | null>(null);
  const { closing, close } = useDelayedClose(() => (answer.current === "confirm" ? onConfirm : onCancel)());
  const respond = (choice: "confirm" | "cancel") => {
    answer.current ??= choice;
    close();
  };

  return (
    <FrameDialog closing={closing} onDismiss={() => respond("cancel")} labelledBy={titleId} width={420}>
      <div className="dialog-head">
        <TriangleAlert size={18} className="account-override-icon" aria-hidden="true" />
        <h2 id={titleId} className="dialog-title">
          {t("accountOverride.title")}
        </h2>
      </div>
      <p className="dialog-body account-override-body">
        {t("accountOverride.body", { instance: instanceName, account: accountName })}
      </p>
      <div className="dialog-actions">
        <button type="button" className="btn btn-secondary" onClick={() => respond("cancel")}>
          {t("common.cancel")}
        </button>
        <button
          type="button"
          className="btn btn-primary"
          onClick={() => respond("confirm")}
        >
          {t("accountOverride.confirm")}
        </button>
      </div>
    </FrameDialog>
  );
}
