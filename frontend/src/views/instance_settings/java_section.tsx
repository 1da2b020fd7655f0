// Which Java this instance runs on, and the runtimes the launcher downloaded.
import { FolderOpen, Trash2 } from "lucide-react";
import { useCallback, useEffect, useState } from "react";
import * as api from "../../api";
import type { JavaRuntime } from "../../api/commands.generated";
import { toast } from "../../components/toasts";
import { Field, Section, Select } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { SavedText } from "./saved_text";
import type { SectionHand } from "./section_props";
import { javaChoice, javaFieldsOf, trimmedOrNull } from "./settings_rules";

type Runtime = Pick<JavaRuntime, "path" | "label">;


export function JavaSection({ instance, patch, onError }: SectionHand & { onError: (text: string) => void }) {
  const t = useT();
  const [runtimes, setRuntimes] = useState<Runtime[]>([]);
  const id = instance.id;

  const load = useCallback(
    (isLive: () => boolean) => {
      api.javaInfo(id).then(
        (answer) => {
          if (isLive()) setRuntimes(answer.runtimes);
        },
        () => undefined,
      );
    },
    [id],
  );

  useEffect(() => {
    let live = true;
    load(() => live);
    return () => {
      live = false;
    };
  }, [load]);

  const uninstall = (path: string) => {
    api
      .deleteJavaRuntime(path)
      .then(() => {
        toast(t("instanceSettings.java.runtimeDeleted"), "info");
        load(() => true);
      })
      .catch((failure) => onError(failureText(failure)));
  };

  const choice = javaChoice(instance);
  const options = [
    { value: "default", label: t("instanceSettings.java.default") },
    { value: "auto", label: t("instanceSettings.java.auto") },
    { value: "system", label: t("instanceSettings.java.system") },
    { value: "custom", label: t("instanceSettings.java.custom") },
  ];
  return (
    <Section
      title={t("instanceSettings.java.title")}
      resetTitle={t("instanceSettings.resetToDefault")}
      onReset={() => patch({ java_policy: null, java_path: null })}
    >
      <Field label={t("instanceSettings.java.forThis")} hint={t("instanceSettings.java.forThisHint")}>
        <Select
          value={choice}
          options={options}
          ariaLabel={t("instanceSettings.java.forThis")}
          onChange={(next) => patch(javaFieldsOf(next, instance.java_path))}
        />
      </Field>
      {choice === "custom" && (
        <Field label={t("instanceSettings.java.execPath")}>
          <SavedText
            mono
            value={typeof instance.java_path === "string" ? instance.java_path : ""}
            placeholder={t("instanceSettings.java.pathPlaceholder")}
            ariaLabel={t("instanceSettings.java.execPath")}
            onSave={(text) => patch({ java_policy: "custom", java_path: trimmedOrNull(text) })}
          />
        </Field>
      )}
      {runtimes.length > 0 && (
        <div className="settings-list">
          <div className="field-label">{t("instanceSettings.java.downloaded")}</div>
          {runtimes.map((runtime) => (
            <div key={runtime.path} className="settings-row">
              <span className="settings-row-label">{runtime.label}</span>
              <span className="settings-row-actions">
                <button
                  type="button"
                  className="icon-btn"
                  title={t("instanceSettings.java.openFolder")}
                  aria-label={t("instanceSettings.java.openFolder")}
                  onClick={() => api.revealPath(runtime.path).catch(() => undefined)}
                >
                  <FolderOpen size={14} aria-hidden="true" />
                </button>
                <button
                  type="button"
                  className="icon-btn"
                  title={t("instanceSettings.java.uninstall")}
                  aria-label={t("instanceSettings.java.uninstall")}
                  onClick={() => uninstall(runtime.path)}
                >
                  <Trash2 size={14} aria-hidden="true" />
                </button>
              </span>
            </div>
          ))}
        </div>
      )}
    </Section>
  );
}
