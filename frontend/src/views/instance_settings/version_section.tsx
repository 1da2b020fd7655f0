// Changing the game version and mod loader. The choices stay local until "Apply changes", since
// a change re-installs the instance on its next launch.
import { useEffect, useState } from "react";
import { toast } from "../../components/toasts";
import { loaderChoices, loaderIdOfKind, loaderKindOfId, type LoaderId } from "../../components/version_picker/loader_choices";
import type { PickerStatus } from "../../components/version_picker/picker_status";
import { useSupportedLoaders } from "../../components/version_picker/use_supported_loaders";
import { VersionPicker } from "../../components/version_picker/version_picker";
import { Field, Section } from "../../components/widgets";
import { useT } from "../../i18n";
import type { SectionHand } from "./section_props";
import { loaderVersionFromText, loaderVersionText } from "./settings_rules";

export function VersionSection({ instance, patch }: SectionHand) {
  const t = useT();
  const recordLoader = loaderIdOfKind(instance.loader);
  const recordMc = typeof instance.minecraft_version === "string" ? instance.minecraft_version : "";
  const recordText = loaderVersionText(instance.loader_version);
  const [loader, setLoader] = useState<LoaderId>(recordLoader);
  const [mc, setMc] = useState(recordMc);
  const [loaderVersion, setLoaderVersion] = useState(recordText);
  const [status, setStatus] = useState<PickerStatus>("checking");

  // A save (here or elsewhere) starts the choices again from the record.
  useEffect(() => {
    setLoader(recordLoader);
    setMc(recordMc);
    setLoaderVersion(recordText);
  }, [recordLoader, recordMc, recordText]);

  const { supported, unreachable, retry } = useSupportedLoaders(mc);
  const changed = loader !== recordLoader || mc !== recordMc || loaderVersion !== recordText;
  const canApply = changed && status !== "unavailable" && status !== "checking";

  const apply = () => {
    patch({ minecraft_version: mc, loader: loaderKindOfId(loader), loader_version: loaderVersionFromText(loaderVersion) });
    toast(t("instanceSettings.version.updatedToast"), "info");
  };

  return (
    <Section title={t("instanceSettings.version.title")}>
      <Field label={t("instanceSettings.version.modLoader")} hint={t("instanceSettings.version.modLoaderHint")}>
        <div className="settings-loaders">
          {loaderChoices.map((choice) => {
            const label = t(choice.labelKey);
            // A loader whose service could not be reached may well have a build: it stays choosable.
            const unknown = unreachable.includes(choice.id);
            const unavailable = choice.id !== "vanilla" && supported !== null && !supported.includes(choice.id) && !unknown;
            return (
              <button
                key={choice.id}
                type="button"
                className={loader === choice.id ? "btn btn-sm vizad-btn" : "btn btn-sm btn-secondary"}
                aria-pressed={loader === choice.id}
                disabled={unavailable}
                data-unreachable={unknown || undefined}
                title={
                  unavailable
                    ? t("versionPicker.loaderUnavailable", { loader: label, mc })
                    : unknown
                      ? t("versionPicker.loaderUnreachable", { loader: label })
                      : undefined
                }
                onClick={() => {
                  if (choice.id === loader) return;
                  setLoader(choice.id);
                  setLoaderVersion("stable");
                }}
              >
                {label}
              </button>
            );
          })}
        </div>
      </Field>
      <VersionPicker loader={loader} mc={mc} setMc={setMc} loaderVersion={loaderVersion} setLoaderVersion={setLoaderVersion} onStatus={setStatus} onRetry={retry} />
      <div className="settings-pair settings-apply">
        <button type="button" className="btn btn-sm vizad-btn" disabled={!canApply} onClick={apply}>
          {t("instanceSettings.version.apply")}
        </button>
      </div>
      <p className="settings-text muted">{t("instanceSettings.version.modsNote")}</p>
    </Section>
  );
}
