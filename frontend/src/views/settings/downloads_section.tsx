// The Launcher tab's Downloads section: how many files download at once, and the folders watched
// for the files a pack asks the player to download by hand.
import { FolderPlus, X } from "lucide-react";
import * as api from "../../api";
import type { LauncherSettings } from "../../api/types";
import { Field, Section, Select } from "../../components/widgets";
import { useT } from "../../i18n";
import { parallelChoices, parallelDownloads, storedFolders, withFolder } from "./settings_rules";

export function DownloadsSection({ settings, save }: { settings: LauncherSettings; save: (change: Partial<LauncherSettings>) => void }) {
  const t = useT();
  const folders = storedFolders(settings.manual_download_folders);
  const addFolder = async () => {
    const folder = await api.pickFolder().catch(() => null);
    if (folder === null) return;
    const next = withFolder(folders, folder);
    if (next !== null) save({ manual_download_folders: next });
  };
  const parallel = parallelChoices.find((value) => value === settings.download_concurrency) ?? null;

  return (
    <Section title={t("settings.downloads.title")}>
      <Field label={t("settings.downloads.parallel")} hint={t("settings.downloads.parallelHint")}>
        <Select<number>
          value={parallel}
          ariaLabel={t("settings.downloads.parallel")}
          options={parallelChoices.map((value) => ({
            value,
            label: value === 1 ? t("settings.downloads.sequential") : value === 16 ? t("settings.downloads.def16") : String(value),
          }))}
          onChange={(value) => save({ download_concurrency: parallelDownloads(value) })}
        />
      </Field>
      <Field label={t("settings.downloads.manualFolders")} hint={t("settings.downloads.manualFoldersHint")}>
        {folders.length === 0 ? (
          <p className="settings-note">{t("settings.downloads.noManualFolders")}</p>
        ) : (
          <ul className="settings-folders">
            {folders.map((folder) => (
              <li key={folder} className="settings-folder">
                <span className="settings-folder-path font-mono" title={folder}>
                  {folder}
                </span>
                <button
                  type="button"
                  className="icon-btn settings-hover-action"
                  title={t("common.remove")}
                  aria-label={t("common.remove")}
                  onClick={() => save({ manual_download_folders: folders.filter((entry) => entry !== folder) })}
                >
                  <X size={14} aria-hidden="true" />
                </button>
              </li>
            ))}
          </ul>
        )}
        <button type="button" className="btn btn-secondary btn-sm settings-start" onClick={() => void addFolder()}>
          <FolderPlus size={14} aria-hidden="true" />
          {t("settings.downloads.addManualFolder")}
        </button>
      </Field>
    </Section>
  );
}
