// One git host's token: whether one is kept (and for how long), saving a new one and removing it.
import { Loader2 } from "lucide-react";
import { useCallback, useEffect, useState } from "react";
import * as api from "../../api";
import { toast } from "../../components/toasts";
import { Field, inputClass, Section } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import type { GitHostProvider } from "./git_hosts";

interface TokenState {
  present: boolean;
  remembered: boolean;
}

const orFalse = (answer: Promise<boolean>) => answer.then((value) => value === true).catch(() => false);

export function GitHostSection({ provider }: { provider: GitHostProvider }) {
  const t = useT();
  const vars = { provider: provider.label };
  const [token, setToken] = useState<TokenState>({ present: false, remembered: false });
  const [text, setText] = useState("");
  const [busy, setBusy] = useState(false);

  const ask = useCallback(async () => {
    const [present, remembered] = await Promise.all([
      orFalse(api.forgeTokenPresent(provider.id)),
      orFalse(api.forgeRemembered(provider.id)),
    ]);
    setToken({ present, remembered });
  }, [provider.id]);

  useEffect(() => {
    if (api.isDesktopShell()) void ask();
  }, [ask]);

  const save = async () => {
    const trimmed = text.trim();
    if (busy || trimmed === "") return;
    setBusy(true);
    try {
      const login = await api.forgeConnect(provider.id, trimmed, true);
      setText("");
      await ask();
      toast(t("settings.forge.savedToast", { ...vars, login: String(login ?? "") }), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      setBusy(false);
    }
  };

  const disconnect = async () => {
    if (busy) return;
    setBusy(true);
    try {
      await api.forgeDisconnect(provider.id);
      await ask();
      toast(t("settings.forge.clearedToast", vars), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      setBusy(false);
    }
  };

  return (
    <Section title={provider.label}>
      {token.present && (
        <p className="settings-confirm">
          {token.remembered ? t("settings.forge.savedGlobally") : t("settings.forge.sessionOnly")}
        </p>
      )}
      <Field
        label={token.present ? t("settings.forge.replaceKey", vars) : t("settings.forge.key", vars)}
        hint={t(provider.hintKey)}
      >
        <input
          type="password"
          className={inputClass}
          value={text}
          placeholder={provider.placeholder}
          spellCheck={false}
          autoComplete="off"
          onChange={(event) => setText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") void save();
          }}
        />
      </Field>
      <div className="settings-row-inline">
        <button type="button" className="btn vizad-btn btn-sm" disabled={busy || text.trim() === ""} onClick={() => void save()}>
          {busy && <Loader2 size={14} className="spin" aria-hidden="true" />}
          {t("settings.forge.save")}
        </button>
        {token.present && (
          <button type="button" className="btn btn-ghost btn-sm" disabled={busy} onClick={() => void disconnect()}>
            {t("settings.forge.disconnect")}
          </button>
        )}
      </div>
      <button
        type="button"
        className="settings-link"
        onClick={() => void api.openExternal(provider.tokenPage).catch(() => undefined)}
      >
        {t("settings.forge.getKey", vars)}
      </button>
      <p className="settings-note">{t("share.keySecurityNote", vars)}</p>
    </Section>
  );
}
