// The launcher settings page: the launcher-wide defaults in three tabs. It never writes the
// record itself: every change is a whole record handed to the root, which shows and saves it.
import { useEffect, useState } from "react";
import * as api from "../../api";
import type { LauncherSettings } from "../../api/types";
import { SegmentedControl } from "../../components/widgets";
import { useT } from "../../i18n";
import { DefaultsTab } from "./defaults_tab";
import { JavaTab } from "./java_tab";
import { LauncherTab } from "./launcher_tab";
import type { SettingsScreenProps, TabProps } from "./settings_props";
import "./settings_screen.css";

type Tab = "defaults" | "java" | "launcher";
const tabs: readonly Tab[] = ["defaults", "java", "launcher"];

export function SettingsScreen(props: SettingsScreenProps) {
  const t = useT();
  const { settings, onSaveSettings } = props;
  const [tab, setTab] = useState<Tab>("defaults");
  const [defaults, setDefaults] = useState<LauncherSettings | null>(null);
  const [resetCount, setResetCount] = useState(0);

  useEffect(() => {
    if (!api.isDesktopShell()) return;
    let gone = false;
    api
      .defaultSettings()
      .then((record) => {
        if (!gone && record && typeof record === "object") setDefaults(record);
      })
      .catch(() => undefined);
    return () => {
      gone = true;
    };
  }, []);

  if (!settings) return <div className="settings-loading">{t("settings.loading")}</div>;

  const tabProps: TabProps = {
    settings,
    defaults,
    resetCount,
    // Built from the record last given: two quick changes are both sent, in the order made.
    save: (change) => onSaveSettings({ ...settings, ...change }),
    reset: (next) => {
      onSaveSettings(next);
      setResetCount((count) => count + 1);
    },
  };

  return (
    <div className="settings-screen">
      <header className="settings-head">
        <h1 className="settings-title font-mc">{t("settings.title")}</h1>
        <p className="settings-subtitle">{t("settings.subtitle")}</p>
        <SegmentedControl<Tab>
          value={tab}
          onChange={setTab}
          options={tabs.map((id) => ({ id, label: t(`settings.tab.${id}`) }))}
        />
      </header>
      <div className="settings-scroll">
        {tab === "defaults" && <DefaultsTab {...tabProps} />}
        {tab === "java" && <JavaTab {...tabProps} instanceId={props.javaInstanceId} />}
        {tab === "launcher" && (
          <LauncherTab
            {...tabProps}
            appVersion={props.appVersion}
            ensureSymlinkSupport={props.ensureSymlinkSupport}
            onError={props.onError}
            onShowChangelog={props.onShowChangelog}
            onUpdateInstalled={props.onUpdateInstalled}
            onReplayOnboarding={props.onReplayOnboarding}
          />
        )}
      </div>
    </div>
  );
}
