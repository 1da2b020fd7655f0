// The onboarding's sign-in step: the accounts added so far, a Microsoft sign-in where the build
// offers one, and an offline account by name.
import { Check, LogIn } from "lucide-react";
import { Fragment, useEffect, useRef, useState } from "react";
import { fullBuild, signInChoices } from "../../components/build_features";
import { MicrosoftLogo } from "../../components/microsoft_logo";
import { inputClass } from "../../components/widgets";
import { useT } from "../../i18n";
import { StepHead, type StepProps } from "./step_frame";

/** After an add, the button stays busy this long (the new account shows when the store arrives). */
export const addOfflineBusyFor = 600;

export function SignInStep({ accounts, onMicrosoftLogin, onAddOffline, onAdded, features = fullBuild }: StepProps) {
  const t = useT();
  const signIn = features.microsoft_sign_in;
  const [name, setName] = useState("");
  const [busy, setBusy] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(
    () => () => {
      if (timer.current !== null) clearTimeout(timer.current);
    },
    [],
  );
  const list = accounts.accounts;
  const add = () => {
    const trimmed = name.trim();
    if (trimmed === "" || busy) return;
    onAddOffline(trimmed);
    setName("");
    setBusy(true);
    timer.current = setTimeout(() => setBusy(false), addOfflineBusyFor);
    onAdded?.();
  };
  return (
    <>
      <StepHead icon={LogIn} title={t("onboarding.signInTitle")} body={t("onboarding.signInBody")} />
      <div className="onboarding-controls">
        {list.length > 0 && (
          <ul className="onboarding-accounts">
            {list.map((account) => (
              <li key={account.id}>
                <Check size={14} aria-hidden="true" />
                <span className="onboarding-account-name">{account.username ?? account.id}</span>
                <span className="onboarding-muted">{account.kind === "microsoft" ? t("account.microsoft") : t("account.offline")}</span>
              </li>
            ))}
          </ul>
        )}
        {signInChoices(features).map((choice) =>
          choice === "microsoft" ? (
            <Fragment key={choice}>
              <button type="button" className="btn btn-secondary" disabled={!signIn} onClick={onMicrosoftLogin}>
                <MicrosoftLogo size={16} />
                {list.length === 0 ? t("account.signInMicrosoft") : t("account.addAnotherMicrosoft")}
              </button>
              {!signIn && <p className="onboarding-muted sign-in-unavailable">{t("error.plain.signIn.notConfigured")}</p>}
            </Fragment>
          ) : (
            <div key={choice} className="field">
              <div className="field-label">{t("account.addOffline")}</div>
              <div className="onboarding-row">
                <input
                  className={inputClass}
                  value={name}
                  spellCheck={false}
                  placeholder={t("account.username")}
                  aria-label={t("account.username")}
                  onChange={(event) => setName(event.target.value)}
                  onKeyDown={(event) => {
                    if (event.key === "Enter") add();
                  }}
                />
                <button type="button" className="btn vizad-btn" disabled={busy || name.trim() === ""} onClick={add}>
                  {t("common.add")}
                </button>
              </div>
            </div>
          ),
        )}
        <p className="onboarding-muted">{t("onboarding.signInLater")}</p>
      </div>
    </>
  );
}
