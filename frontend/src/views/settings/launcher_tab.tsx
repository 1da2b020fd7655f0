// The Launcher tab: updates, appearance, language, playtime and the switches of what the
// launcher shows, the CurseForge key and git-host tokens, downloads, the command-line tool and
// the cache, then the welcome tour and "Reset all".
import { FolderPlus, X } from "lucide-react";
import { useEffect, useState } from "react";
import * as api from "../../api";
import { buildSettings } from "../../build_settings";
import { Field, InfoRow, Section, Select, ToggleRow, TwoColumnLayout } from "../../components/widgets";
import { availableLanguages, languageOptionLabel, useT } from "../../i18n";
import { pickerTheme, themeAccent, themeChoices, type ThemeId } from "../../theme";
import { AccentRow } from "./accent_row";
import { CacheSection } from "./cache_section";
import { CliSection } from "./cli_section";
import { DisableGlobalFilesDialog } from "./disable_global_files";
import { GitHostSection } from "./git_host_section";
import { gitHostProviders } from "./git_hosts";
import { ResetAllBlock } from "./reset_all_block";
import type { SettingsScreenProps, TabProps } from "./settings_props";
import {
  flagOf,
  parallelChoices,
  parallelDownloads,
  resetSection,
  storedFolders,
  withFolder,
  type ResettableSection,
  type SettingFlag,
} from "./settings_rules";
import { UpdateBlock } from "./update_block";

// The scheme prefix CurseForge keys begin with.
const curseforgeKeyPlaceholder = "$2a$10$…";

type LauncherTabProps = TabProps &
  Pick<
    SettingsScreenProps,
    "appVersion" | "ensureSymlinkSupport" | "onError" | "onShowChangelog" | "onUpdateInstalled" | "onReplayOnboarding"
  >;

export function LauncherTab(props: LauncherTabProps) {
  const { settings, defaults, save, reset } = props;
  const t = useT();
  const [disableAsked, setDisableAsked] = useState(false);
  const [keyText, setKeyText] = useState("");
  const storedKey = typeof settings.curseforge_api_key === "string" ? settings.curseforge_api_key : "";
  // Re-initialised whenever the stored key changes; the resets set it themselves as well, since
  // they may leave the stored key as it was while the field holds unsaved text.
  useEffect(() => setKeyText(storedKey), [storedKey]);

  const onReset = (section: ResettableSection) =>
    defaults ? () => reset(resetSection(settings, defaults, section)) : undefined;
  const flag = (key: SettingFlag, fallback: boolean) => flagOf(settings, key, fallback);
  const toggle = (key: SettingFlag, fallback: boolean, label: string, description?: string) => (
    <ToggleRow label={label} description={description} checked={flag(key, fallback)} onChange={(on) => save({ [key]: on })} />
  );

  const switchGlobalFiles = async (on: boolean) => {
    if (!on) {
      setDisableAsked(true);
      return;
    }
    if (await props.ensureSymlinkSupport()) save({ global_files_enabled: true });
  };

  const folders = storedFolders(settings.manual_download_folders);
  const addFolder = async () => {
    const folder = await api.pickFolder().catch(() => null);
    if (folder === null) return;
    const next = withFolder(folders, folder);
    if (next !== null) save({ manual_download_folders: next });
  };

  const parallel = parallelChoices.find((value) => value === settings.download_concurrency) ?? null;
  const locale = typeof settings.locale === "string" ? settings.locale : null;

  return (
    <>
      <TwoColumnLayout>
        <Section title={t("settings.updates.title")}>
          <InfoRow label={t("settings.updates.current")} value={props.appVersion ? `v${props.appVersion}` : "-"} />
          {toggle("auto_update", true, t("settings.updates.auto"), t("settings.updates.autoDesc"))}
          <UpdateBlock onError={props.onError} onUpdateInstalled={props.onUpdateInstalled} />
          <button type="button" className="btn btn-ghost btn-sm settings-start" onClick={props.onShowChangelog}>
            {t("settings.updates.changelog")}
            <span className="settings-aside">{t("settings.updates.whatsNew")}</span>
          </button>
        </Section>
        <Section title={t("settings.appearance.title")} onReset={onReset("appearance")}>
          <Field label={t("settings.appearance.theme")} hint={t("settings.appearance.themeHint")}>
            <Select<ThemeId>
              value={pickerTheme(settings.theme)}
              ariaLabel={t("settings.appearance.theme")}
              options={themeChoices.map((choice) => ({ value: choice.id, label: t(choice.labelKey) }))}
              onChange={(theme) => save({ theme, accent_color: themeAccent(theme) })}
            />
          </Field>
          <Field label={t("settings.appearance.accent")} hint={t("settings.appearance.accentHint")}>
            <AccentRow accent={settings.accent_color} onPick={(accent_color) => save({ accent_color })} />
          </Field>
          {toggle("reduce_motion", false, t("settings.appearance.reduceMotion"), t("settings.appearance.reduceMotionDesc"))}
          {toggle("high_contrast", false, t("settings.appearance.highContrast"), t("settings.appearance.highContrastDesc"))}
          {toggle("close_to_tray", false, t("settings.appearance.closeTray"), t("settings.appearance.closeTrayDesc"))}
        </Section>
        <Section title={t("settings.language.title")} onReset={onReset("language")}>
          <Field label={t("settings.language.field")} hint={t("settings.language.hint")}>
            <Select<string>
              value={availableLanguages.some((entry) => entry.id === locale) ? locale : null}
              ariaLabel={t("settings.language.field")}
              options={availableLanguages.map((entry) => ({ value: entry.id, label: languageOptionLabel(entry, t) }))}
              onChange={(value) => save({ locale: value })}
            />
          </Field>
          {toggle("pseudo_localize", false, t("settings.language.pseudo"), t("settings.language.pseudoDesc"))}
        </Section>
        <Section title={t("settings.playtime.title")} onReset={onReset("playtime")}>
          {toggle("record_playtime", true, t("settings.playtime.record"))}
          {toggle("show_playtime", true, t("settings.playtime.show"))}
          {toggle("playtime_in_hours", false, t("settings.playtime.hours"))}
        </Section>
        <Section title={t("settings.integrations.title")} onReset={onReset("integrations")}>
          {toggle("discord_rpc", true, t("settings.integrations.rpc"), t("settings.integrations.rpcDesc"))}
        </Section>
        <Section title={t("settings.featured.title")} onReset={onReset("featured")}>
          {toggle("show_featured", true, t("settings.featured.toggle"), t("settings.featured.toggleDesc"))}
        </Section>
        <Section title={t("settings.globalFiles.title")} onReset={onReset("globalFiles")}>
          <ToggleRow
            label={t("settings.globalFiles.toggle")}
            description={t("settings.globalFiles.toggleDesc")}
            checked={flag("global_files_enabled", false)}
            onChange={(on) => void switchGlobalFiles(on)}
          />
        </Section>
        <Section title={t("settings.instances.title")} onReset={onReset("instances")}>
          {toggle("folders_above_instances", false, t("settings.instances.foldersFirst"), t("settings.instances.foldersFirstDesc"))}
        </Section>
        <Section title={t("settings.advanced.title")} onReset={onReset("advanced")}>
          {toggle("advanced_mode", false, t("settings.advanced.toggle"), t("settings.advanced.toggleDesc"))}
        </Section>
        <Section
          title={t("settings.curseforge.title")}
          onReset={
            defaults
              ? () => {
                  reset(resetSection(settings, defaults, "curseforge"));
                  setKeyText(typeof defaults.curseforge_api_key === "string" ? defaults.curseforge_api_key : "");
                }
              : undefined
          }
        >
          <Field label={t("settings.curseforge.key")} hint={t("settings.curseforge.keyHint")}>
            <input
              type="password"
              className="text-input"
              value={keyText}
              placeholder={curseforgeKeyPlaceholder}
              aria-label={t("settings.curseforge.key")}
              spellCheck={false}
              autoComplete="off"
              onChange={(event) => setKeyText(event.target.value)}
              onBlur={() => save({ curseforge_api_key: keyText.trim() === "" ? null : keyText.trim() })}
            />
          </Field>
          <button
            type="button"
            className="settings-link"
            onClick={() => void api.openExternal(buildSettings.curseforgeConsole).catch(() => undefined)}
          >
            {t("settings.curseforge.getKey")}
          </button>
        </Section>
        {gitHostProviders.map((provider) => (
          <GitHostSection key={provider.id} provider={provider} />
        ))}
        <Section title={t("settings.downloads.title")}>
          <Field label={t("settings.downloads.parallel")} hint={t("settings.downloads.parallelHint")}>
            <Select<number>
              value={parallel}
              ariaLabel={t("settings.downloads.parallel")}
              options={parallelChoices.map((value) => ({
                value,
                label:
                  value === 1 ? t("settings.downloads.sequential") : value === 16 ? t("settings.downloads.def16") : String(value),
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
        <CliSection onError={props.onError} />
        <CacheSection onError={props.onError} />
      </TwoColumnLayout>
      {props.onReplayOnboarding && (
        <div className="settings-block panel">
          <div>
            <h3 className="settings-block-title">{t("settings.replay.title")}</h3>
            <p className="settings-text">{t("settings.replay.desc")}</p>
          </div>
          <button type="button" className="btn btn-secondary" title={t("settings.replay.tooltip")} onClick={props.onReplayOnboarding}>
            {t("settings.replay.button")}
          </button>
        </div>
      )}
      <ResetAllBlock
        settings={settings}
        defaults={defaults}
        onReset={(next) => {
          reset(next);
          setKeyText("");
        }}
      />
      {disableAsked && (
        <DisableGlobalFilesDialog
          onConfirm={() => save({ global_files_enabled: false })}
          onClose={() => setDisableAsked(false)}
        />
      )}
    </>
  );
}
