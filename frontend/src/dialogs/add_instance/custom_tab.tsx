// The Custom tab: an empty instance of a chosen game version and mod loader.
import { useCallback, useEffect, useState } from "react";
import * as api from "../../api";
import type { Instance } from "../../api/types";
import { loaderChoices, type LoaderId } from "../../components/version_picker/loader_choices";
import type { PickerStatus } from "../../components/version_picker/picker_status";
import { useSupportedLoaders } from "../../components/version_picker/use_supported_loaders";
import { VersionPicker } from "../../components/version_picker/version_picker";
import { Field, inputClass } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { canCreateCustom } from "./add_instance_rules";

/** The order this tab offers the loaders in (not the settings screen's). */
export const customLoaderOrder: readonly LoaderId[] = ["vanilla", "fabric", "quilt", "forge", "neoforge"];

const labelKey = (id: LoaderId) => loaderChoices.find((choice) => choice.id === id)?.labelKey ?? id;

export interface CustomTabProps {
  onCreated: (instance: Instance) => void;
  onError: (text: string) => void;
}

export function CustomTab({ onCreated, onError }: CustomTabProps) {
  const t = useT();
  const [name, setName] = useState("");
  const [loader, setLoader] = useState<LoaderId>("vanilla");
  const [mc, setMc] = useState("");
  const [loaderVersion, setLoaderVersion] = useState("stable");
  const [status, setStatus] = useState<PickerStatus>("ok");
  const [busy, setBusy] = useState(false);
  const { supported, unreachable, retry } = useSupportedLoaders(mc);

  // A list that lacks the current loader sends the choice back to vanilla, unless the loader's
  // service could not be reached: then nobody knows, and the picker says so.
  useEffect(() => {
    if (supported && !supported.includes(loader) && !unreachable.includes(loader)) {
      setLoader("vanilla");
      setLoaderVersion("stable");
    }
  }, [supported, unreachable, loader]);

  const choose = (id: LoaderId) => {
    setLoader(id);
    setLoaderVersion("stable");
  };
  const onStatus = useCallback((next: PickerStatus) => setStatus(next), []);

  const create = () => {
    setBusy(true);
    api
      .createCustomInstance(name, mc, loader, loaderVersion)
      .then(onCreated)
      .catch((failure) => onError(failureText(failure)))
      .finally(() => setBusy(false));
  };

  return (
    <div className="add-instance-tab">
      <Field label={t("addInstance.name")}>
        <input
          className={inputClass}
          value={name}
          placeholder={t("addInstance.namePlaceholder")}
          aria-label={t("addInstance.name")}
          onChange={(event) => setName(event.target.value)}
        />
      </Field>
      <Field label={t("addInstance.modLoader")}>
        <div className="add-instance-loaders">
          {customLoaderOrder.map((id) => {
            const unknown = unreachable.includes(id);
            const offered = supported === null || supported.includes(id) || unknown;
            return (
              <button
                key={id}
                type="button"
                className={id === loader ? "btn btn-sm vizad-btn" : "btn btn-sm btn-secondary"}
                aria-pressed={id === loader}
                disabled={!offered}
                data-unreachable={unknown || undefined}
                title={
                  !offered
                    ? t("addInstance.notAvailableFor", { mc })
                    : unknown
                      ? t("versionPicker.loaderUnreachable", { loader: t(labelKey(id)) })
                      : undefined
                }
                onClick={() => choose(id)}
              >
                {t(labelKey(id))}
              </button>
            );
          })}
        </div>
      </Field>
      <VersionPicker
        loader={loader}
        mc={mc}
        setMc={setMc}
        loaderVersion={loaderVersion}
        setLoaderVersion={setLoaderVersion}
        onStatus={onStatus}
        onRetry={retry}
      />
      <div className="add-instance-actions">
        <button type="button" className="btn vizad-btn" disabled={!canCreateCustom(mc, status, busy)} onClick={create}>
          {t("addInstance.createInstance")}
        </button>
      </div>
    </div>
  );
}
