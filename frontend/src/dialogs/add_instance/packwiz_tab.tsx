// The packwiz tab: a pack by address or repository branch, or a packwiz archive from disk.
import { useState } from "react";
import * as api from "../../api";
import { buildSettings } from "../../build_settings";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import type { PackBranch } from "../../api/commands.generated";
import { isRepoAddress, preselectBranch } from "./add_instance_rules";
import { PackwizAddress, UnsupBox } from "./packwiz_fields";
import type { PendingPack } from "./pending_pack";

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
      <PackwizAddress
        address={address}
        onAddress={edit}
        repo={repo}
        branches={branches}
        searching={searching}
        onFindBranches={findBranches}
        branch={branch}
        onBranch={setBranch}
      />
      <div className="add-instance-or">
        <span>{t("addInstance.orSeparator")}</span>
      </div>
      <button type="button" className="btn btn-secondary" disabled={busy} onClick={importZip}>
        {t("addInstance.importPackwizZip")}
      </button>
      <UnsupBox unsup={unsup} onUnsup={setUnsup} publicKey={publicKey} onPublicKey={setPublicKey} />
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
