// The Java tab's policy section: which Java the instances start with (automatic, the system's, a
// listed runtime or a path of the player's own), and the rescan.
import { RefreshCw } from "lucide-react";
import type { LauncherSettings } from "../../api/types";
import { Field, Section, Select } from "../../components/widgets";
import { useT } from "../../i18n";
import { BlurTextField } from "./blur_text_field";
import { javaChoiceChange, javaChoiceShown, type JavaStatus } from "./java_data";

export function JavaPolicySection(props: {
  settings: LauncherSettings;
  save: (change: Partial<LauncherSettings>) => void;
  resetCount: number;
  onReset?: () => void;
  status: JavaStatus | null;
  /** A load of the status is running: the rescan icon turns. */
  statusBusy: boolean;
  onRescan: () => void;
}) {
  const { settings, save, status } = props;
  const t = useT();
  const listed = status?.runtimes ?? [];
  const shown = javaChoiceShown(settings.java_policy, settings.java_path, listed.map((runtime) => runtime.path));
  // The path field's text: the stored path, unless that path is a listed runtime's (shown as its entry).
  const storedPath = typeof settings.java_path === "string" ? settings.java_path : "";
  const pathText = listed.some((runtime) => runtime.path === storedPath) ? "" : storedPath;
  const options = [
    { value: "auto", label: t("settings.java.auto") },
    ...(status?.system
      ? [{ value: "system", label: `${t("settings.java.systemJava")}${status.system.major !== null ? ` ${status.system.major}` : ""}` }]
      : []),
    ...listed.map((runtime) => ({ value: runtime.path, label: runtime.label })),
    { value: "custom", label: t("settings.java.custom") },
  ];

  return (
    <Section title={t("settings.java.policyTitle")} onReset={props.onReset}>
      <Field label={t("settings.java.which")} hint={t("settings.java.whichHint")}>
        <Select<string>
          value={options.some((option) => option.value === shown) ? shown : null}
          ariaLabel={t("settings.java.which")}
          options={options}
          onChange={(choice) => save(javaChoiceChange(choice, pathText))}
        />
      </Field>
      {shown === "custom" && (
        <Field label={t("settings.java.execPath")}>
          <BlurTextField
            key={`java:${props.resetCount}:${pathText}`}
            mono
            stored={settings.java_path}
            placeholder={t("settings.java.pathPlaceholder")}
            ariaLabel={t("settings.java.execPath")}
            onSave={(value) => save({ java_policy: "custom", java_path: value })}
          />
        </Field>
      )}
      <button type="button" className="btn btn-ghost btn-sm settings-start" onClick={props.onRescan}>
        <RefreshCw size={14} className={props.statusBusy ? "spin" : undefined} aria-hidden="true" />
        {t("settings.java.rescan")}
      </button>
    </Section>
  );
}
