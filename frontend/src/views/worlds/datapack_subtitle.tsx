// The lines under a datapack project's title: its description, downloads and newest version, and
// for the world's installed copy the installed mark and whether a newer version is out.
import { Check } from "lucide-react";
import { formatCount, type VersionSummary } from "../../components/browse";
import { useLocale, useT } from "../../i18n";
import { updateAvailable } from "./datapack_rules";

export interface DatapackSubtitleProps {
  description?: string | null;
  downloads: number;
  versions: readonly VersionSummary[] | null;
  installed: boolean;
  installedVersion: string | null;
}

export function DatapackSubtitle({ description, downloads, versions, installed, installedVersion }: DatapackSubtitleProps) {
  const t = useT();
  const locale = useLocale();
  const latest = versions && versions.length > 0 ? versions[0].version_number : null;
  return (
    <>
      {description && <span className="datapack-detail-description">{description}</span>}
      <span className="datapack-detail-facts">
        {t("addContent.downloads", { count: downloads, shown: formatCount(downloads, locale) })}
        {latest !== null && ` · ${t("addContent.latestVersion", { version: latest })}`}
      </span>
      {installed && (
        <span className="datapack-detail-marks">
          <span className="datapack-installed-mark text-accent">
            <Check size={12} aria-hidden="true" />
            {t("datapacks.installedBadge")}
          </span>
          {updateAvailable(installedVersion, versions) && <span className="datapack-update-mark">{t("datapacks.updateAvailable")}</span>}
        </span>
      )}
    </>
  );
}
