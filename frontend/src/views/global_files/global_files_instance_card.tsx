// One instance's access to the global files: sharing on or off, and the profile it follows.
import { Loader2, Wrench } from "lucide-react";
import { useEffect, useState } from "react";
import * as api from "../../api";
import type { Instance } from "../../api/types";
import { toast } from "../../components/toasts";
import { Select } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { defaultProfileId, resultText, type GlobalFileProfile } from "./global_files_rules";

export interface GlobalFilesInstanceCardProps {
  instance: Instance;
  profiles: readonly GlobalFileProfile[];
  onChanged: () => void;
  ensureSymlinkSupport: () => Promise<boolean>;
}

const profileOf = (instance: Instance): string =>
  typeof instance.global_files_profile === "string" && instance.global_files_profile !== ""
    ? instance.global_files_profile
    : defaultProfileId;

export function GlobalFilesInstanceCard({ instance, profiles, onChanged, ensureSymlinkSupport }: GlobalFilesInstanceCardProps) {
  const t = useT();
  const recordEnabled = instance.global_files_enabled === true;
  const recordProfile = profileOf(instance);
  // What was applied shows at once; the reloaded record takes over when it arrives.
  const [enabled, setEnabled] = useState(recordEnabled);
  const [profile, setProfile] = useState(recordProfile);
  const [working, setWorking] = useState(false);
  useEffect(() => setEnabled(recordEnabled), [recordEnabled]);
  useEffect(() => setProfile(recordProfile), [recordProfile]);

  const apply = async (nextEnabled: boolean, nextProfile: string) => {
    if (working) return;
    setWorking(true);
    try {
      // Turning sharing off makes no links, so it needs no check.
      if (nextEnabled && !(await ensureSymlinkSupport())) return;
      const result = await api.setInstanceGlobalFiles(instance.id, nextEnabled, nextProfile);
      setEnabled(nextEnabled);
      setProfile(nextProfile);
      onChanged();
      toast(resultText(t, result), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      setWorking(false);
    }
  };

  const repair = async () => {
    if (working) return;
    setWorking(true);
    try {
      if (!(await ensureSymlinkSupport())) return;
      toast(resultText(t, await api.syncGlobalFiles(instance.id)), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      setWorking(false);
    }
  };

  return (
    <div className={enabled ? "gf-instance panel gf-instance-on" : "gf-instance panel"}>
      <div className="gf-instance-head">
        <span className="gf-instance-name" title={instance.name}>
          {instance.name}
        </span>
        <button
          type="button"
          className={enabled ? "gf-pill gf-pill-on" : "gf-pill"}
          aria-pressed={enabled}
          disabled={working}
          onClick={() => void apply(!enabled, profile)}
        >
          {working ? <Loader2 size={12} className="spin" aria-hidden="true" /> : enabled ? t("globalFiles.on") : t("globalFiles.off")}
        </button>
      </div>
      <Select
        value={profile}
        options={profiles.map((entry) => ({ value: entry.id, label: entry.name }))}
        disabled={working || !enabled}
        ariaLabel={`${instance.name}: ${t("instanceSettings.globalFiles.profile")}`}
        onChange={(id) => void apply(true, id)}
      />
      {enabled && (
        <button type="button" className="btn btn-ghost btn-sm gf-repair" disabled={working} onClick={() => void repair()}>
          <Wrench size={13} aria-hidden="true" />
          {t("globalFiles.repairLinks")}
        </button>
      )}
    </div>
  );
}
