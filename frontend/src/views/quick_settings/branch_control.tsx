// Switching a packwiz pack to another branch of its repository.
import { Loader2, Lock } from "lucide-react";
import { useState } from "react";
import * as api from "../../api";
import type { PackBranch } from "../../api/commands.generated";
import type { Instance } from "../../api/types";
import { toast } from "../../components/toasts";
import { Select } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import type { QuickControlProps } from "./control_props";

const packUrl = (instance: Instance) => (instance.pack?.kind === "packwiz" ? instance.pack.url : "");

export function BranchControl({ instance, onSaveInstance }: QuickControlProps) {
  const t = useT();
  const [loading, setLoading] = useState(false);
  const [switching, setSwitching] = useState(false);
  const [branches, setBranches] = useState<PackBranch[] | null>(null);
  const url = packUrl(instance);

  if (instance.featured === true || instance.modpack_locked === true) {
    return (
      <div className="quick-note">
        <Lock size={14} aria-hidden />
        {t(instance.featured === true ? "quickSettings.fixedFeatured" : "instanceSettings.modpack.unlockToSwitch")}
      </div>
    );
  }
  if (switching) {
    return (
      <div className="quick-note">
        <Loader2 size={14} className="spin" aria-hidden />
        {t("quickSettings.switching")}
      </div>
    );
  }

  const toggleList = () => {
    if (branches !== null) {
      setBranches(null);
      return;
    }
    setLoading(true);
    api
      .listPackwizBranches(url)
      .then((list) => {
        if (list.length === 0) toast(t("quickSettings.noOtherBranches"), "info");
        else setBranches(list);
      })
      .catch((failure) => toast(failureText(failure), "error"))
      .finally(() => setLoading(false));
  };

  const switchTo = (next: string) => {
    if (next === url) return;
    setSwitching(true);
    api
      .switchPackwizBranch(instance.id, next)
      .then(() => api.syncModpack(instance.id))
      .then(() => api.getInstance(instance.id))
      .then((updated) => {
        onSaveInstance(updated);
        setBranches(null);
        toast(t("quickSettings.branchSwitched"), "success");
      })
      .catch((failure) => toast(failureText(failure), "error"))
      .finally(() => setSwitching(false));
  };

  return (
    <div className="quick-branch">
      <button type="button" className="btn btn-secondary btn-sm" disabled={loading} onClick={toggleList}>
        {loading && <Loader2 size={14} className="spin" aria-hidden />}
        {t(branches !== null ? "quickSettings.hideBranches" : "instanceSettings.modpack.switchBranch")}
      </button>
      {branches !== null && (
        <Select
          value={url}
          options={branches.map((branch) => ({ value: branch.pack_url, label: branch.name }))}
          onChange={switchTo}
          ariaLabel={t("addInstance.branch")}
        />
      )}
    </div>
  );
}
