// The packwiz tab's fields: the pack's address with the repository's branches, and the unsup box
// with its switch, the signing key and the link to its documentation.
import type { CSSProperties } from "react";
import * as api from "../../api";
import type { PackBranch } from "../../api/commands.generated";
import { buildSettings } from "../../build_settings";
import { Field, inputClass, Select, Switch } from "../../components/widgets";
import { useT } from "../../i18n";

/** The packwiz tab's accent 500, for the branch list that opens outside the dialog. */
const branchAccent = { "--color-vizad-500": "#ec4899" } as CSSProperties;

export interface PackwizAddressProps {
  address: string;
  onAddress: (address: string) => void;
  /** The address names a repository, whose branches can be looked up. */
  repo: boolean;
  /** Null until the branches are found. */
  branches: PackBranch[] | null;
  searching: boolean;
  onFindBranches: () => void;
  branch: string;
  onBranch: (branch: string) => void;
}

export function PackwizAddress({ address, onAddress, repo, branches, searching, onFindBranches, branch, onBranch }: PackwizAddressProps) {
  const t = useT();
  const trimmed = address.trim();
  return (
    <>
      <Field label={t("addInstance.pwUrlLabel")}>
        <div className="add-instance-row">
          <input
            className={`${inputClass} mono`}
            value={address}
            spellCheck={false}
            aria-label={t("addInstance.pwUrlLabel")}
            placeholder={`https://${buildSettings.gitHubWebHost}/owner/pack  ${t("addInstance.orSeparator")}  https://example.com/pack.toml`}
            onChange={(event) => onAddress(event.target.value)}
          />
          {repo && branches === null && (
            <button type="button" className="btn btn-secondary" disabled={searching || trimmed === ""} onClick={onFindBranches}>
              {t("addInstance.findBranches")}
            </button>
          )}
        </div>
      </Field>
      {branches !== null && (
        <Field label={t("addInstance.branch")}>
          <Select
            value={branch}
            onChange={onBranch}
            ariaLabel={t("addInstance.branch")}
            accentStyle={branchAccent}
            options={branches.map((entry) => ({ value: entry.name, label: entry.name }))}
          />
        </Field>
      )}
    </>
  );
}

export interface UnsupBoxProps {
  unsup: boolean;
  onUnsup: (on: boolean) => void;
  publicKey: string;
  onPublicKey: (key: string) => void;
}

export function UnsupBox({ unsup, onUnsup, publicKey, onPublicKey }: UnsupBoxProps) {
  const t = useT();
  return (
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
        <Switch checked={unsup} onChange={onUnsup} ariaLabel={t("addInstance.unsupEnable")} />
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
            onChange={(event) => onPublicKey(event.target.value)}
          />
        </Field>
      )}
      {unsup && (
        <button type="button" className="btn btn-ghost btn-sm" onClick={() => void api.openExternal(buildSettings.unsupDocs).catch(() => undefined)}>
          {t("addInstance.unsupWiki")}
        </button>
      )}
    </div>
  );
}
