// The packwiz tab: a pack by address or repository branch, or a packwiz archive from disk.
import { useState, type CSSProperties } from "react";
import * as api from "../../api";
import { buildSettings } from "../../build_settings";
import { Field, inputClass, Select, Switch } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import type { PackBranch } from "../../api/commands.generated";
import { isRepoAddress, preselectBranch } from "./add_instance_rules";
import type { PendingPack } from "./pending_pack";

/** The packwiz tab's accent 500, for the branch list that opens outside the dialog. */
const branchAccent = { "--color-vizad-500": "#ec4899" } as CSSProperties;

export interface PackwizTabProps {
  busy: boolean;
  onPending: (pack: PendingPack) => void;
  onError: (text: string) => void;
}

export function PackwizTab({ busy, onPending, onError }: PackwizTabProps) {
  const t = useT();
  const [address, setAddress] = useState("");
  const [branches, setBranches] = useState<PackBranch[] | null>(null);
  const [branch, setBranch] = useState("");
  const [searching, setSearching] = useState(false);
  const [unsup, setUnsup] = useState(true);
  const [publicKey, setPublicKey] = useState("");

  const trimmed = address.trim();
  const repo = isRepoAddress(address);
  const key = unsup && publicKey.trim() !== "" ? publicKey.trim() : null;

  const edit = (next: string) => {
    setAddress(next);
    setBranches(null);
    setBranch("");
  };

  const findBranches = () => {
    setSearching(true);
    api
      .listPackwizBranches(trimmed)
      .then((list) => {
        if (list.length === 0) {
          onError(t("addInstance.noBranches"));
          return;
        }
        setBranches(list);
        setBranch(preselectBranch(list));
      })
      .catch((failure) => onError(failureText(failure)))
      .finally(() => setSearching(false));
  };

  const add = () => {
    const chosen = branches?.find((entry) => entry.name === branch);
    onPending({ kind: "packwiz", url: chosen ? chosen.pack_url : trimmed, name: "", unsup, publicKey: key });
  };

  const importZip = () => {
    api
      .pickPackwizZip()
      .then(async (path) => {
        if (path === null) return;
        const url = await api.extractPackwizPack(path);
        onPending({ kind: "packwiz", url: String(url), name: "", unsup, publicKey: key });
      })
      .catch((failure) => onError(failureText(failure)));
  };

  const canAdd = !busy && trimmed !== "" && !(repo && branch === "");

  return (
    <div className="add-instance-tab">
      <p className="add-instance-text">
        {t("addInstance.pwDesc1")}
        <code>pack.toml</code>
        {t("addInstance.pwDesc2")}
        <strong>{t("addInstance.pwRepo")}</strong>
        {t("addInstance.pwDesc3")}
      </p>
      <Field label={t("addInstance.pwUrlLabel")}>
        <div className="add-instance-row">
          <input
            className={`${inputClass} mono`}
            value={address}
            spellCheck={false}
            aria-label={t("addInstance.pwUrlLabel")}
            placeholder={`https://${buildSettings.gitHubWebHost}/owner/pack  ${t("addInstance.orSeparator")}  https://example.com/pack.toml`}
            onChange={(event) => edit(event.target.value)}
          />
          {repo && branches === null && (
            <button type="button" className="btn btn-secondary" disabled={searching || trimmed === ""} onClick={findBranches}>
              {t("addInstance.findBranches")}
            </button>
          )}
        </div>
      </Field>
      {branches !== null && (
        <Field label={t("addInstance.branch")}>
          <Select
            value={branch}
            onChange={setBranch}
            ariaLabel={t("addInstance.branch")}
            accentStyle={branchAccent}
            options={branches.map((entry) => ({ value: entry.name, label: entry.name }))}
          />
        </Field>
      )}
      <div className="add-instance-or">
        <span>{t("addInstance.orSeparator")}</span>
      </div>
      <button type="button" className="btn btn-secondary" disabled={busy} onClick={importZip}>
        {t("addInstance.importPackwizZip")}
      </button>
      <div className="add-instance-box">
        <div className="toggle-row">
          <div className="toggle-row-text">
            <div className="toggle-row-label">{t("addInstance.unsupEnable")}</div>
            <div className="toggle-row-description">
              {t("addInstance.unsupDesc1")}
              <code>unsup.toml</code>
              {t("addInstance.unsupDesc2")}
              <code>unsup</code>
              {t("addInstance.unsupDesc3")}
            </div>
          </div>
          <Switch checked={unsup} onChange={setUnsup} ariaLabel={t("addInstance.unsupEnable")} />
        </div>
        {unsup && (
          <Field
            label={
              <>
                {t("addInstance.pubKeyLabel")}
                <code>unsup.sig</code>
              </>
            }
          >
            <input
              className={`${inputClass} mono`}
              value={publicKey}
              spellCheck={false}
              placeholder="ed25519 …  or  signify …"
              onChange={(event) => setPublicKey(event.target.value)}
            />
          </Field>
        )}
        {unsup && (
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => void api.openExternal(buildSettings.unsupDocs).catch(() => undefined)}>
            {t("addInstance.unsupWiki")}
          </button>
        )}
      </div>
      <button type="button" className="btn btn-ghost btn-sm" onClick={() => void api.openExternal(buildSettings.packwizDocs).catch(() => undefined)}>
        {t("addInstance.packwizWiki")}
      </button>
      <div className="add-instance-actions">
        <button type="button" className="btn vizad-btn" disabled={!canAdd} onClick={add}>
          {t("addInstance.addPackwiz")}
        </button>
      </div>
    </div>
  );
}
