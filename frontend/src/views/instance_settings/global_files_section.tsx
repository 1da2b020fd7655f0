// Whether this instance follows the shared global files, and with which profile.
import { Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import * as api from "../../api";
import type { GlobalFileProfile } from "../../api/commands.generated";
import { toast } from "../../components/toasts";
import { Field, Section, Select, ToggleRow } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import type { SectionHand } from "./section_props";

type Profile = Pick<GlobalFileProfile, "id" | "name">;


export interface GlobalFilesSectionProps extends Pick<SectionHand, "instance"> {
  ensureSymlinkSupport: () => Promise<boolean>;
  onRefresh: () => void;
}

export function GlobalFilesSection({ instance, ensureSymlinkSupport, onRefresh }: GlobalFilesSectionProps) {
  const t = useT();
  const recordEnabled = instance.global_files_enabled === true;
  const recordProfile = typeof instance.global_files_profile === "string" ? instance.global_files_profile : "default";
  const [enabled, setEnabled] = useState(recordEnabled);
  const [profile, setProfile] = useState(recordProfile);
  const [profiles, setProfiles] = useState<Profile[] | null>(null);
  const [applying, setApplying] = useState(false);

  useEffect(() => setEnabled(recordEnabled), [recordEnabled]);
  useEffect(() => setProfile(recordProfile), [recordProfile]);

  useEffect(() => {
    let live = true;
    api.globalFilesConfig().then(
      (answer) => {
        if (live) setProfiles(answer.profiles);
      },
      (failure) => {
        if (live) toast(failureText(failure), "error");
      },
    );
    return () => {
      live = false;
    };
  }, []);

  const apply = async (nextEnabled: boolean, nextProfile: string) => {
    if (nextEnabled && !enabled && !(await ensureSymlinkSupport())) return;
    setApplying(true);
    try {
      await api.setInstanceGlobalFiles(instance.id, nextEnabled, nextProfile);
      setEnabled(nextEnabled);
      setProfile(nextProfile);
      onRefresh();
      toast(t("instanceSettings.globalFiles.updated"), "success");
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      setApplying(false);
    }
  };

  return (
    <Section title={t("instanceSettings.globalFiles.title")}>
      <ToggleRow
        label={t("instanceSettings.globalFiles.enabled")}
        description={t("instanceSettings.globalFiles.enabledHint")}
        checked={enabled}
        disabled={applying}
        onChange={(checked) => void apply(checked, profile)}
      />
      <Field label={t("instanceSettings.globalFiles.profile")} hint={t("instanceSettings.globalFiles.profileHint")}>
        <Select
          value={profiles === null ? null : profile}
          options={(profiles ?? []).map((entry) => ({ value: entry.id, label: entry.name }))}
          placeholder={t("instanceSettings.globalFiles.loading")}
          disabled={!enabled || applying}
          ariaLabel={t("instanceSettings.globalFiles.profile")}
          onChange={(id) => void apply(true, id)}
        />
      </Field>
      {applying && (
        <div className="settings-line muted">
          <Loader2 size={14} className="spin" aria-hidden="true" /> {t("instanceSettings.globalFiles.applying")}
        </div>
      )}
    </Section>
  );
}
