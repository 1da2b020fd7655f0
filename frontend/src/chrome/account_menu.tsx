// The account menu at the sidebar's foot: the button with the current account and the accounts
// dialog, where accounts are chosen, added and removed.
import { AlertTriangle, Check, ChevronsUpDown, Loader2, LogOut, RefreshCw, X } from "lucide-react";
import { Fragment, useEffect, useId, useRef, useState } from "react";
import * as api from "../api";
import type { Account, AccountStore } from "../api/types";
import { useT } from "../i18n";
import { AccountAvatar, accountName } from "./account_avatar";
import { fullBuild, signInChoices, type BuildFeatures } from "../components/build_features";
import { FrameDialog } from "../components/frame_dialog";
import { MicrosoftLogo } from "../components/microsoft_logo";
import { toast } from "../components/toasts";
import { inputClass, useDelayedClose } from "../components/widgets";
import "./account_menu.css";

export { AccountAvatar, accountName, type AccountAvatarProps } from "./account_avatar";

/** The answer of `account_status` for a Microsoft account; an account without one counts as fine. */
export type AccountStatus = "ok" | "needs_relogin" | "offline";
export type AccountStatuses = ReadonlyMap<string, AccountStatus>;

const knownStatuses: readonly string[] = ["ok", "needs_relogin", "offline"];
const isAccountStatus = (answer: string): answer is AccountStatus => knownStatuses.includes(answer);

/** The account the button shows: the instance's override, else the store's choice, else the first. */
export function shownAccount(store: AccountStore, activeId: string | null | undefined): Account | null {
  return (
    store.accounts.find((account) => account.id === activeId) ??
    store.accounts.find((account) => account.id === store.selected) ??
    store.accounts[0] ??
    null
  );
}

export type AccountLine = "reloginRequired" | "instanceOverride" | "manageAccounts" | "addToPlay";

/** The button's second line: an expired session wins over the instance's override. */
export function accountLine(account: Account | null, statuses: AccountStatuses, overridden: boolean): AccountLine {
  if (account && statuses.get(account.id) === "needs_relogin") return "reloginRequired";
  if (overridden) return "instanceOverride";
  return account ? "manageAccounts" : "addToPlay";
}

/**
 * The statuses of the Microsoft accounts, asked again whenever their list or one of the two
 * counters changes. Answers of an earlier check, or arriving after unmount, are dropped.
 */
function useAccountStatuses(store: AccountStore, recheck: number, recheckSignal: number) {
  const [statuses, setStatuses] = useState<AccountStatuses>(() => new Map());
  const [checking, setChecking] = useState(false);
  const listKey = JSON.stringify(store.accounts.filter((account) => account.kind === "microsoft").map((account) => account.id));

  useEffect(() => {
    const ids = JSON.parse(listKey) as string[];
    if (ids.length === 0) {
      setChecking(false);
      return;
    }
    let current = true;
    let waiting = ids.length;
    setChecking(true);
    for (const id of ids) {
      api
        .accountStatus(id)
        .then((answer) => {
          if (!current || typeof answer !== "string" || !isAccountStatus(answer)) return;
          setStatuses((held) => new Map(held).set(id, answer));
        })
        .catch(() => undefined)
        .finally(() => {
          waiting -= 1;
          if (current && waiting === 0) setChecking(false);
        });
    }
    return () => {
      current = false;
    };
  }, [listKey, recheck, recheckSignal]);

  return { statuses, checking };
}

export interface AccountButtonProps {
  store: AccountStore;
  /** A counter: a change reloads the avatars. */
  avatarVersion: number;
  /** The account that the selected instance overrides with, when there is one. */
  activeId: string | null;
  /** An override of the selected instance is in force. */
  overridden: boolean;
  /** A counter from the root: a change re-checks the sessions. */
  recheckSignal: number;
  onSelect: (accountId: string) => void;
  onRemove: (accountId: string) => void;
  onMicrosoftLogin: () => void;
  /** Resolves when the add has finished (a failure is the root's to report). */
  onAddOffline: (username: string) => Promise<unknown>;
  /** What the build offers; a full build when not given. */
  features?: BuildFeatures;
}

export function AccountButton(props: AccountButtonProps) {
  const { store, avatarVersion, activeId, overridden, recheckSignal } = props;
  const t = useT();
  const [open, setOpen] = useState(false);
  const [recheck, setRecheck] = useState(0);
  const { statuses, checking } = useAccountStatuses(store, recheck, recheckSignal);
  const account = shownAccount(store, activeId);
  const line = accountLine(account, statuses, overridden);

  return (
    <>
      <button type="button" className="account-button" title={t("account.manageAccounts")} onClick={() => setOpen(true)}>
        <AccountAvatar account={account} size={32} version={avatarVersion} />
        <span className="account-button-text">
          <span className="account-button-name">{account ? accountName(account) : t("account.noAccount")}</span>
          <span className={`account-button-line account-line-${line}`}>
            {line === "reloginRequired" && <AlertTriangle size={11} aria-hidden="true" />}
            {t(`account.${line}`)}
          </span>
        </span>
        <ChevronsUpDown className="account-button-chevron" size={14} aria-hidden="true" />
      </button>
      {open && (
        <AccountsDialog
          store={store}
          selectedId={account?.id ?? null}
          overridden={overridden}
          avatarVersion={avatarVersion}
          statuses={statuses}
          checking={checking}
          onClose={() => setOpen(false)}
          onSelect={props.onSelect}
          onRemove={props.onRemove}
          onMicrosoftLogin={props.onMicrosoftLogin}
          onAddOffline={props.onAddOffline}
          onRecheck={() => setRecheck((count) => count + 1)}
          features={props.features}
        />
      )}
    </>
  );
}

export interface AccountsDialogProps {
  store: AccountStore;
  /** The highlighted account; the first one when it is not in the store. */
  selectedId: string | null;
  overridden: boolean;
  avatarVersion: number;
  statuses: AccountStatuses;
  checking: boolean;
  /** Called after the exit animation; the owner then unmounts the dialog. */
  onClose: () => void;
  onSelect: (accountId: string) => void;
  onRemove: (accountId: string) => void;
  onMicrosoftLogin: () => void;
  onAddOffline: (username: string) => Promise<unknown>;
  onRecheck: () => void;
  /** What the build offers: without its sign-in the offline account comes first. */
  features?: BuildFeatures;
}

export function AccountsDialog(props: AccountsDialogProps) {
  const { store, overridden, avatarVersion, statuses, checking, features = fullBuild } = props;
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(props.onClose);
  const highlighted = store.accounts.find((account) => account.id === props.selectedId) ?? store.accounts[0];

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={440}>
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title">
          {t("account.accounts")}
        </h2>
        <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={close}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      <div className="dialog-body accounts-body">
        {store.accounts.length === 0 ? (
          <p className="accounts-empty">{t("account.noAccounts")}</p>
        ) : (
          <ul className="accounts-list menu-scroll">
            {store.accounts.map((account) => (
              <AccountRow
                key={account.id}
                account={account}
                highlighted={account === highlighted}
                overridden={overridden}
                avatarVersion={avatarVersion}
                needsRelogin={account.kind === "microsoft" && statuses.get(account.id) === "needs_relogin"}
                onSelect={props.onSelect}
                onRemove={props.onRemove}
                onRelogin={props.onMicrosoftLogin}
              />
            ))}
          </ul>
        )}
        {signInChoices(features).map((choice) =>
          choice === "microsoft" ? (
            <Fragment key={choice}>
              <button
                type="button"
                className="btn btn-secondary accounts-microsoft"
                disabled={!features.microsoft_sign_in}
                onClick={props.onMicrosoftLogin}
              >
                <MicrosoftLogo size={16} />
                {t("account.signInMicrosoft")}
              </button>
              {!features.microsoft_sign_in && <p className="accounts-offline-hint sign-in-unavailable">{t("error.plain.signIn.notConfigured")}</p>}
            </Fragment>
          ) : (
            <OfflineAccountForm key={choice} onAddOffline={props.onAddOffline} />
          ),
        )}
      </div>
      <div className="dialog-actions accounts-foot">
        <button
          type="button"
          className="btn btn-secondary"
          title={t("account.recheckTitle")}
          disabled={checking}
          onClick={props.onRecheck}
        >
          <RefreshCw size={14} className={checking ? "spin" : undefined} aria-hidden="true" />
          {t("account.recheck")}
        </button>
        <ClearCookiesButton />
      </div>
    </FrameDialog>
  );
}

interface AccountRowProps {
  account: Account;
  highlighted: boolean;
  overridden: boolean;
  avatarVersion: number;
  needsRelogin: boolean;
  onSelect: (accountId: string) => void;
  onRemove: (accountId: string) => void;
  onRelogin: () => void;
}

function AccountRow({ account, highlighted, overridden, avatarVersion, needsRelogin, ...actions }: AccountRowProps) {
  const t = useT();
  const kind = account.kind === "microsoft" ? t("account.microsoft") : t("account.offlineAccount");
  const mark = overridden ? t("account.instanceOverride") : t("account.active");
  return (
    <li className={highlighted ? "accounts-row highlighted" : "accounts-row"}>
      <button type="button" className="accounts-row-choose" onClick={() => actions.onSelect(account.id)}>
        <AccountAvatar account={account} size={32} version={avatarVersion} />
        <span className="accounts-row-text">
          <span className="accounts-row-name">{accountName(account)}</span>
          <span className="accounts-row-kind">
            {kind}
            {highlighted && ` · ${mark}`}
          </span>
        </span>
      </button>
      {needsRelogin ? (
        <button type="button" className="btn btn-secondary btn-sm accounts-relogin" title={t("account.reloginTitle")} onClick={actions.onRelogin}>
          {t("account.relogin")}
        </button>
      ) : (
        highlighted && <Check className="accounts-row-check" size={16} aria-hidden="true" />
      )}
      <button
        type="button"
        className="icon-btn accounts-row-remove"
        title={t("account.signOut")}
        aria-label={t("account.signOut")}
        onClick={() => actions.onRemove(account.id)}
      >
        <LogOut size={14} aria-hidden="true" />
      </button>
    </li>
  );
}

/** Tracks whether the component is still mounted, for work that finishes after it may be gone. */
function useMounted() {
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  return mounted;
}

function OfflineAccountForm({ onAddOffline }: { onAddOffline: (username: string) => Promise<unknown> }) {
  const t = useT();
  const [name, setName] = useState("");
  const [adding, setAdding] = useState(false);
  // Read at once, so that a second Enter before the next render adds nothing.
  const busy = useRef(false);
  const mounted = useMounted();

  const add = async () => {
    const username = name.trim();
    if (!username || busy.current) return;
    busy.current = true;
    setAdding(true);
    try {
      await onAddOffline(username);
    } catch {
      // The root reports the failure in its banner; the input is cleared all the same.
    } finally {
      busy.current = false;
      if (mounted.current) {
        setAdding(false);
        setName("");
      }
    }
  };

  return (
    <div className="accounts-offline">
      <div className="accounts-offline-title">{t("account.addOffline")}</div>
      <form
        className="accounts-offline-form"
        onSubmit={(event) => {
          event.preventDefault();
          void add();
        }}
      >
        <input
          className={`${inputClass} accounts-offline-input`}
          value={name}
          placeholder={t("account.username")}
          aria-label={t("account.username")}
          spellCheck={false}
          autoComplete="off"
          onChange={(event) => setName(event.target.value)}
        />
        <button type="submit" className="btn btn-primary" disabled={adding || name.trim() === ""}>
          {adding && <Loader2 size={14} className="spin" aria-hidden="true" />}
          {t("common.add")}
        </button>
      </form>
      <p className="accounts-offline-hint">{t("account.offlineHint")}</p>
    </div>
  );
}

function ClearCookiesButton() {
  const t = useT();
  const [clearing, setClearing] = useState(false);
  const mounted = useMounted();

  const clear = () => {
    setClearing(true);
    api
      .clearMsLoginCookies()
      .then(
        () => toast(t("account.cookiesResetToast"), "success"),
        (failure: unknown) => toast(String(failure), "error"),
      )
      .finally(() => {
        if (mounted.current) setClearing(false);
      });
  };

  return (
    <button type="button" className="btn btn-secondary" title={t("account.clearCookiesTitle")} disabled={clearing} onClick={clear}>
      {clearing && <Loader2 size={14} className="spin" aria-hidden="true" />}
      {t("account.clearCookies")}
    </button>
  );
}
