// The Launcher tab's updates: the running version, the automatic-update switch, the update check
// and install, and the changelog.
import { InfoRow, Section } from "../../components/widgets";
import { useT } from "../../i18n";
import type { FlagToggle } from "./flag_toggle";
import { UpdateBlock } from "./update_block";

export interface UpdatesSectionProps {
  appVersion: string | null;
  toggle: FlagToggle;
  onError: (message: string) => void;
  onUpdateInstalled: (version: string) => void;
  onShowChangelog: () => void;
}

export function UpdatesSection({ appVersion, toggle, onError, onUpdateInstalled, onShowChangelog }: UpdatesSectionProps) {
  const t = useT();
  return (
    <Section title={t("settings.updates.title")}>
      <InfoRow label={t("settings.updates.current")} value={appVersion ? `v${appVersion}` : "-"} />
      {toggle("auto_update", true, t("settings.updates.auto"), t("settings.updates.autoDesc"))}
      <UpdateBlock onError={onError} onUpdateInstalled={onUpdateInstalled} />
      <button type="button" className="btn btn-ghost btn-sm settings-start" onClick={onShowChangelog}>
        {t("settings.updates.changelog")}
        <span className="settings-aside">{t("settings.updates.whatsNew")}</span>
      </button>
    </Section>
  );
}
