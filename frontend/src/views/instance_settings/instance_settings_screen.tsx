// The settings of one instance. Nearly every control saves at once through the root, which shows
// the new record before the back end answers, so there is no save button.
import { useRef, type ReactNode } from "react";
import type { AccountStore, Instance, InstanceProgress, LauncherSettings, ModpackStatus } from "../../api/types";
import { BackButton, TwoColumnLayout } from "../../components/widgets";
import { useT } from "../../i18n";
import { iconSource, InstanceImage, instanceIcon } from "../instances/instance_image";
import { AccountSection } from "./account_section";
import { AutoJoinSection } from "./auto_join_section";
import { BrandingSection } from "./branding_section";
import { CommandsSection } from "./commands_section";
import { DangerSection } from "./danger_section";
import { DetailsSection } from "./details_section";
import { ExportSection } from "./export_section";
import { FeedsSection } from "./feeds_section";
import { GlobalFilesSection } from "./global_files_section";
import { IntegrationsSection } from "./integrations_section";
import { JavaSection } from "./java_section";
import { JvmSection } from "./jvm_section";
import { MemorySection } from "./memory_section";
import { ModpackSection } from "./modpack_section";
import { QuickSection } from "./quick_section";
import { NameField } from "./saved_text";
import type { SectionHand } from "./section_props";
import { shownSections, type SectionId } from "./settings_rules";
import { SharingSection } from "./sharing_section";
import { VersionSection } from "./version_section";
import { WindowSection } from "./window_section";
import "./instance_settings.css";

export interface InstanceSettingsScreenProps {
  instance: Instance;
  settings: LauncherSettings | null;
  accounts: AccountStore;
  embedded: boolean;
  ensureSymlinkSupport: () => Promise<boolean>;
  onBack: () => void;
  onSaveInstance: (instance: Instance) => void;
  onDeleted: (instanceId: string) => void;
  onError: (text: string) => void;
  onRefresh: () => void;
  /** The pack export or share dialog is open (the saved exports are asked again when it closes). */
  exportOpen?: boolean;
  /** Opens the pack export dialog for this instance, on a saved configuration or as a new export. */
  onExport?: (configId: string | null) => void;
  /** Opens the share dialog for this instance. */
  onShare?: () => void;
  /** How often the share changed while the share dialog is open (the saved exports are asked again). */
  shareChanges?: number;
  /** The `modpack_status` answer, only while this instance is the selected one. */
  modStatus?: ModpackStatus | null;
  /** The root marks the instance as maintaining while a modpack worker runs for it. */
  maintaining?: boolean;
  progress?: InstanceProgress | null;
  onCheckUpdates?: () => void;
}

const same = (a: unknown, b: unknown) => JSON.stringify(a ?? null) === JSON.stringify(b ?? null);

export function InstanceSettingsScreen(props: InstanceSettingsScreenProps) {
  const { instance, settings, accounts, embedded, onBack, onSaveInstance } = props;
  const t = useT();

  // Saves that finish after an await (an imported image) merge into the newest record.
  const latest = useRef(instance);
  latest.current = instance;
  const patch = (change: Partial<Instance>) => {
    const current = latest.current;
    if (Object.entries(change).every(([field, value]) => same(current[field as keyof Instance], value))) return;
    const next = { ...current, ...change };
    latest.current = next;
    onSaveInstance(next);
  };

  const hand: SectionHand = { instance, patch };
  const sections: Record<SectionId, () => ReactNode> = {
    details: () => <DetailsSection {...hand} />,
    sharing: () => <SharingSection instance={instance} onShare={props.onShare} />,
    export: () => (
      <ExportSection
        instanceId={instance.id}
        sharedConfigId={typeof instance.share?.config_id === "string" ? instance.share.config_id : null}
        exportOpen={props.exportOpen === true}
        onExport={(configId) => props.onExport?.(configId)}
        onShare={props.onShare}
        shareChanges={props.shareChanges}
      />
    ),
    version: () => <VersionSection {...hand} />,
    account: () => <AccountSection {...hand} accounts={accounts} />,
    globalFiles: () => (
      <GlobalFilesSection instance={instance} ensureSymlinkSupport={props.ensureSymlinkSupport} onRefresh={props.onRefresh} />
    ),
    autoJoin: () => <AutoJoinSection {...hand} />,
    memory: () => <MemorySection {...hand} settings={settings} />,
    quick: () => <QuickSection instance={instance} onSaveInstance={onSaveInstance} />,
    java: () => <JavaSection {...hand} onError={props.onError} />,
    jvm: () => <JvmSection {...hand} />,
    window: () => <WindowSection {...hand} />,
    commands: () => <CommandsSection {...hand} />,
    branding: () => <BrandingSection {...hand} accent={settings?.accent_color ?? null} />,
    modpack: () => (
      <ModpackSection
        instance={instance}
        modStatus={props.modStatus ?? null}
        maintaining={props.maintaining === true}
        progress={props.progress ?? null}
        onError={props.onError}
        onCheckUpdates={() => props.onCheckUpdates?.()}
        onSaveInstance={onSaveInstance}
      />
    ),
    feeds: () => <FeedsSection {...hand} />,
    integrations: () => <IntegrationsSection {...hand} />,
    danger: () => <DangerSection instanceId={instance.id} onDeleted={props.onDeleted} onError={props.onError} />,
  };

  const featured = instance.featured === true;
  const icon = instanceIcon(instance.icon);
  return (
    <div className="instance-settings">
      {!embedded && (
        <header className="instance-settings-head">
          <BackButton onClick={onBack} title={t("common.back")} />
          <InstanceImage className="instance-settings-icon" value={icon} src={iconSource(icon, settings?.accent_color)} />
          <div className="instance-settings-title">
            {featured ? (
              <h1 className="instance-settings-name font-mc" title={t("instanceSettings.featuredNameLocked")}>
                {instance.name}
              </h1>
            ) : (
              // The view's heading even while its name is a field to rename it in.
              <h1 className="instance-settings-heading">
                <NameField
                  className="instance-settings-name instance-settings-name-field font-mc"
                  name={instance.name}
                  title={t("instanceSettings.renameInstance")}
                  onRename={(name) => patch({ name })}
                />
              </h1>
            )}
            <div className="instance-settings-subtitle muted">{t("instanceSettings.subtitle")}</div>
          </div>
        </header>
      )}
      <TwoColumnLayout>
        {shownSections(instance, settings).map((id) => (
          <div key={id}>{sections[id]()}</div>
        ))}
      </TwoColumnLayout>
    </div>
  );
}
