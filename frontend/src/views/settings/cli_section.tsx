// The "Command-line tool" section: the status of the `vexora` shim and its install or removal.
import { Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import * as api from "../../api";
import type { CliStatus } from "../../api/commands.generated";
import { toast } from "../../components/toasts";
import { Section, InfoRow } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { cliPathFromAnswer } from "./settings_rules";


export function CliSection({ onError }: { onError: (message: string) => void }) {
  const t = useT();
  const [status, setStatus] = useState<CliStatus | null>(null);
  const [busy, setBusy] = useState(false);

  // Asked again each time the Launcher tab opens (this section mounts with it).
  useEffect(() => {
    if (!api.isDesktopShell()) return;
    let gone = false;
    api
      .cliStatus()
      .then((answer) => {
        if (!gone && answer) setStatus({ installed: answer.installed === true, path: answer.path ?? null });
      })
      .catch(() => undefined);
    return () => {
      gone = true;
    };
  }, []);

  const run = async () => {
    if (status === null) return;
    setBusy(true);
    try {
      if (status.installed) {
        await api.uninstallCli();
        setStatus({ installed: false, path: null });
        toast(t("settings.cli.removed"), "success");
      } else {
        const answer = await api.installCli();
        setStatus({ installed: true, path: cliPathFromAnswer(answer) });
        toast(t("settings.cli.done"), "success");
      }
    } catch (failure) {
      onError(failureText(failure));
    } finally {
      setBusy(false);
    }
  };

  const statusText =
    status === null ? "…" : status.installed ? t("settings.cli.installed") : t("settings.cli.notInstalled");
  return (
    <Section title={t("settings.cli.title")}>
      <p className="settings-text">{t("settings.cli.desc")}</p>
      <InfoRow label={t("settings.cli.status")} value={statusText} />
      {status?.installed && status.path && <div className="settings-mono-box selectable">{status.path}</div>}
      <button
        type="button"
        className={`btn ${status?.installed ? "btn-danger" : "btn-secondary"}`}
        disabled={busy || status === null}
        onClick={() => void run()}
      >
        {busy && <Loader2 size={14} className="spin" aria-hidden="true" />}
        {status?.installed ? t("settings.cli.uninstall") : t("settings.cli.install")}
      </button>
    </Section>
  );
}
