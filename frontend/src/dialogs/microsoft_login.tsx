// The small companion of the Microsoft sign-in, which runs in a window of its own: it shows that
// the sign-in starts, then the verification code, or the error.
import { Check, CircleAlert, Copy, ExternalLink, Loader2, X } from "lucide-react";
import { useEffect, useId, useRef, useState } from "react";
import { copyText, openExternal } from "../api/shell";
import { FrameDialog } from "../components/frame_dialog";
import { PlainFailure } from "../components/plain_failure";
import { useDelayedClose } from "../components/widgets";
import { useT } from "../i18n";
import type { MsLoginState } from "../store/dialog_states";
import "./microsoft_login.css";

export interface MicrosoftLoginDialogProps {
  state: MsLoginState;
  /** Called after the exit animation: the root clears `msLogin`. The sign-in itself goes on. */
  onClose: () => void;
}

const ignore = () => undefined;
// A failure of the sign-in of no known form still opens with a sentence, the exact text behind the expand.
const signInFailure = { signIn: true } as const;

/** The address without its scheme, for showing; null for anything but a web address. */
function shownAddress(uri: string): string | null {
  return /^https?:\/\/\S+$/i.test(uri) ? uri.replace(/^https?:\/\//i, "").replace(/\/$/, "") : null;
}

export function MicrosoftLoginDialog({ state, onClose }: MicrosoftLoginDialogProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);

  return (
    // No Escape or backdrop closing: a stray key must not hide the code the user is typing.
    <FrameDialog closing={closing} labelledBy={titleId} width={400} layer="top">
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title">
          {t("account.signInMicrosoft")}
        </h2>
        <button type="button" className="icon-btn" title={t("common.close")} aria-label={t("common.close")} onClick={close}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      {state.status === "error" ? (
        <>
          <div className="dialog-body ms-login-error" role="alert">
            <CircleAlert size={18} className="ms-login-error-icon" aria-hidden="true" />
            <p>
              <PlainFailure text={state.message} context={signInFailure} />
            </p>
          </div>
          <div className="dialog-actions">
            <button type="button" className="btn btn-secondary" onClick={close}>
              {t("common.close")}
            </button>
          </div>
        </>
      ) : (
        <div className="dialog-body ms-login-waiting">
          <div className="ms-login-status">
            <Loader2 size={18} className="spin ms-login-spinner" aria-hidden="true" />
            <p>{state.status === "starting" ? t("microsoft.opening") : t("microsoft.codeMessage")}</p>
          </div>
          {state.status === "code" && <VerificationCode code={state.user_code} uri={state.verification_uri} />}
        </div>
      )}
    </FrameDialog>
  );
}

function VerificationCode({ code, uri }: { code: string; uri: string }) {
  const t = useT();
  const [copied, setCopied] = useState(false);
  const reset = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(reset.current), []);
  const address = shownAddress(uri);
  // The catalogue gives this dialog no copy text of its own; the error banner's "Copy" fits.
  const copyLabel = t("error.copy");

  const copy = () => {
    void copyText(code).then(() => {
      setCopied(true);
      clearTimeout(reset.current);
      reset.current = setTimeout(() => setCopied(false), 1500);
    });
  };

  return (
    <div className="ms-login-code-box">
      <div className="ms-login-code-label">{t("microsoft.verificationCode")}</div>
      <button type="button" className="ms-login-code" title={copyLabel} onClick={copy}>
        <span className="ms-login-code-text selectable">{code}</span>
        {copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
      </button>
      {address !== null && (
        <button type="button" className="ms-login-address" onClick={() => void openExternal(uri).catch(ignore)}>
          {address}
          <ExternalLink size={12} aria-hidden="true" />
        </button>
      )}
    </div>
  );
}
