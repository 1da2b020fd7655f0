// Adds or edits one server, with a test of the address before it is saved.
import { Loader2, Wifi } from "lucide-react";
import { useId, useRef, useState } from "react";
import { pingServer } from "../../api/worlds";
import { FrameDialog } from "../../components/frame_dialog";
import { Field, inputClass, useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { serversTexts } from "../../i18n/fixed_texts";
import { formatMotd } from "./motd";
import { MotdText } from "./motd_text";
import { entryFromDialog, iconSource } from "./server_rules";
import { unreachableStatus, type ServerEntry, type ServerStatus } from "./server_types";

export interface ServerDialogProps {
  /** The server being edited; null adds a new one. */
  edited: ServerEntry | null;
  /** The entry to store; the dialog closes after it. */
  onSave: (entry: ServerEntry) => void;
  onClose: () => void;
}

function TestResult({ status }: { status: ServerStatus }) {
  const t = useT();
  if (!status.online) {
    return (
      <div className="server-test-result offline" role="status">
        {t("addServer.unreachable")}
      </div>
    );
  }
  const favicon = iconSource(status.favicon);
  return (
    <div className="server-test-result online" role="status">
      {favicon && <img className="server-test-favicon pixelated" src={favicon} alt="" />}
      <div className="server-test-text">
        <span>{t("addServer.onlineStatus", { online: status.players_online, max: status.players_max, ms: status.ping_ms })}</span>
        {status.motd === "" ? (
          <span className="text-muted">{t("addServer.noMotd")}</span>
        ) : (
          <MotdText className="motd-full" runs={formatMotd(status.motd)} />
        )}
      </div>
    </div>
  );
}

export function ServerDialog({ edited, onSave, onClose }: ServerDialogProps) {
  const t = useT();
  const titleId = useId();
  const [name, setName] = useState(edited?.name ?? "");
  const [address, setAddress] = useState(edited?.ip ?? "");
  const [testing, setTesting] = useState(false);
  const [result, setResult] = useState<ServerStatus | null>(null);
  // Raised by every test and every edit of the address: an answer for an older one is dropped.
  const testTicket = useRef(0);
  const { closing, close } = useDelayedClose(onClose);
  const blank = address.trim() === "";

  const test = () => {
    const target = address.trim();
    if (target === "" || testing) return;
    const ticket = ++testTicket.current;
    setResult(null);
    setTesting(true);
    pingServer(target)
      .catch(() => unreachableStatus)
      .then((status) => {
        if (testTicket.current !== ticket) return;
        setResult(status);
        setTesting(false);
      });
  };

  const save = () => {
    if (closing) return;
    const entry = entryFromDialog(name, address, edited);
    if (!entry) return;
    onSave(entry);
    close();
  };

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={460}>
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title">
          {t(edited ? "addServer.editServer" : "servers.addServer")}
        </h2>
      </div>
      <div className="dialog-body server-dialog-body">
        <Field label={t("addServer.serverName")}>
          <input
            className={inputClass}
            value={name}
            placeholder={t("addServer.namePlaceholder")}
            aria-label={t("addServer.serverName")}
            onChange={(event) => setName(event.target.value)}
          />
        </Field>
        <Field label={t("addServer.address")}>
          <div className="server-address-row">
            <input
              className={`${inputClass} font-mono`}
              value={address}
              placeholder={serversTexts.addressPlaceholder}
              aria-label={t("addServer.address")}
              spellCheck={false}
              autoComplete="off"
              autoCorrect="off"
              autoCapitalize="off"
              onChange={(event) => {
                testTicket.current += 1;
                setAddress(event.target.value);
                setResult(null);
                setTesting(false);
              }}
              onKeyDown={(event) => {
                if (event.key !== "Enter") return;
                event.preventDefault();
                test();
              }}
            />
            <button type="button" className="btn btn-secondary" disabled={blank || testing} onClick={test}>
              {testing ? <Loader2 size={14} className="spin" aria-hidden="true" /> : <Wifi size={14} aria-hidden="true" />}
              {t("addServer.test")}
            </button>
          </div>
        </Field>
        {result && <TestResult status={result} />}
      </div>
      <div className="dialog-actions">
        <button type="button" className="btn btn-secondary" onClick={close}>
          {t("common.cancel")}
        </button>
        <button type="button" className="btn btn-primary" disabled={blank} onClick={save}>
          {t(edited ? "common.save" : "servers.addServer")}
        </button>
      </div>
    </FrameDialog>
  );
}
