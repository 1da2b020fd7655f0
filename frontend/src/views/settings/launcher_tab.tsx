// The Launcher tab: updates, appearance, language, playtime and the switches of what the
// launcher shows, the CurseForge key and git-host tokens, downloads, the command-line tool and
// the cache, then the welcome tour and "Reset all".
import { useState } from "react";
import { Section, ToggleRow, TwoColumnLayout } from "../../components/widgets";
import { useT } from "../../i18n";
import { CacheSection } from "./cache_section";
import { CliSection } from "./cli_section";
import { CurseForgeSection } from "./curseforge_section";
import { DisableGlobalFilesDialog } from "./disable_global_files";
import { DownloadsSection } from "./downloads_section";
import { flagToggle } from "./flag_toggle";
import { GitHostSection } from "./git_host_section";
import { gitHostProviders } from "./git_hosts";
import { AppearanceSection, LanguageSection } from "./look_sections";
import { ReplayBlock } from "./replay_block";
import { ResetAllBlock } from "./reset_all_block";
import type { SettingsScreenProps, TabProps } from "./settings_props";
import { flagOf, resetSection, type ResettableSection } from "./settings_rules";
import { UpdatesSection } from "./updates_section";
import { useCurseForgeKey } from "./use_curseforge_key";

type LauncherTabProps = TabProps &
  Pick<
    SettingsScreenProps,
    "appVersion" | "ensureSymlinkSupport" | "onError" | "onShowChangelog" | "onUpdateInstalled" | "onReplayOnboarding"
  >;

export function LauncherTab(props: LauncherTabProps) {
  const { settings, defaults, save, reset } = props;
  const t = useT();
  const [disableAsked, setDisableAsked] = useState(false);
  const { keyText, setKeyText, onReset: resetCurseForge } = useCurseForgeKey(settings, defaults, reset);

  const onReset = (section: ResettableSection) =>
    defaults ? () => reset(resetSection(settings, defaults, section)) : undefined;
  const toggle = flagToggle(settings, save);

  const switchGlobalFiles = async (on: boolean) => {
    if (!on) {
      setDisableAsked(true);
      return;
    }
    if (await props.ensureSymlinkSupport()) save({ global_files_enabled: true });
  };

  return (
    <>
      <TwoColumnLayout>
        <UpdatesSection
          appVersion={props.appVersion}
          toggle={toggle}
          onError={props.onError}
          onUpdateInstalled={props.onUpdateInstalled}
          onShowChangelog={props.onShowChangelog}
        />
        <AppearanceSection settings={settings} save={save} toggle={toggle} onReset={onReset("appearance")} />
        <LanguageSection settings={settings} save={save} toggle={toggle} onReset={onReset("language")} />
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
            checked={flagOf(settings, "global_files_enabled", false)}
            onChange={(on) => void switchGlobalFiles(on)}
          />
        </Section>
        <Section title={t("settings.instances.title")} onReset={onReset("instances")}>
          {toggle("folders_above_instances", false, t("settings.instances.foldersFirst"), t("settings.instances.foldersFirstDesc"))}
        </Section>
        <Section title={t("settings.advanced.title")} onReset={onReset("advanced")}>
          {toggle("advanced_mode", false, t("settings.advanced.toggle"), t("settings.advanced.toggleDesc"))}
        </Section>
        <CurseForgeSection keyText={keyText} onKeyText={setKeyText} save={save} onReset={resetCurseForge} />
        {gitHostProviders.map((provider) => (
          <GitHostSection key={provider.id} provider={provider} />
        ))}
        <DownloadsSection settings={settings} save={save} />
        <CliSection onError={props.onError} />
        <CacheSection onError={props.onError} />
      </TwoColumnLayout>
      {props.onReplayOnboarding && <ReplayBlock onReplay={props.onReplayOnboarding} />}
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
