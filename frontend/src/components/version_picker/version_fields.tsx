// The picker's two fields: the game version, from the list or typed, and the loader build with
// the notes for a version without builds and for a list that could not be fetched.
import { Loader2 } from "lucide-react";
import { useT } from "../../i18n";
import { Field, inputClass, Select } from "../widgets";
import type { PickerStatus } from "./picker_status";

interface Option {
  value: string;
  label: string;
}

export interface GameVersionFieldProps {
  mc: string;
  setMc: (mc: string) => void;
  options: Option[];
  loading: boolean;
  typing: boolean;
  setTyping: (typing: boolean) => void;
  snapshots: boolean;
  setSnapshots: (snapshots: boolean) => void;
}

export function GameVersionField({ mc, setMc, options, loading, typing, setTyping, snapshots, setSnapshots }: GameVersionFieldProps) {
  const t = useT();
  return (
    <div className="field">
      <div className="version-picker-head">
        <div className="field-label">{t("versionPicker.mcVersion")}</div>
        <div className="version-picker-chips">
          {!typing && (
            <label className="version-picker-chip">
              <input type="checkbox" checked={snapshots} onChange={(event) => setSnapshots(event.target.checked)} />
              {t("versionPicker.snapshots")}
            </label>
          )}
          <button
            type="button"
            className="version-picker-chip"
            title={typing ? t("versionPicker.pickFromListTitle") : t("versionPicker.typeManuallyTitle")}
            onClick={() => setTyping(!typing)}
          >
            {typing ? t("versionPicker.pickFromList") : t("versionPicker.typeManually")}
          </button>
        </div>
      </div>
      {typing ? (
        <input
          type="text"
          className={`${inputClass} font-mono`}
          value={mc}
          placeholder={t("versionPicker.typedPlaceholder")}
          aria-label={t("versionPicker.mcVersion")}
          onChange={(event) => setMc(event.target.value.trim())}
        />
      ) : (
        <div className="version-picker-row">
          <Select
            value={mc === "" ? null : mc}
            onChange={setMc}
            options={options}
            placeholder={loading ? t("mods.loadingVersions") : t("versionPicker.selectVersion")}
            ariaLabel={t("versionPicker.mcVersion")}
          />
          {loading && <Loader2 size={14} className="spin" aria-hidden="true" />}
        </div>
      )}
    </div>
  );
}

export interface LoaderVersionFieldProps {
  value: string;
  onChange: (version: string) => void;
  options: Option[];
  loading: boolean;
  status: PickerStatus;
  /** The loader as the notes name it. */
  loaderLabel: string;
  mc: string;
  onRetry: () => void;
}

export function LoaderVersionField({ value, onChange, options, loading, status, loaderLabel, mc, onRetry }: LoaderVersionFieldProps) {
  const t = useT();
  return (
    <Field label={t("instanceSettings.modpack.loaderVersion")}>
      <div className="version-picker-row">
        <Select
          value={value}
          onChange={onChange}
          options={options}
          disabled={status === "unavailable"}
          ariaLabel={t("instanceSettings.modpack.loaderVersion")}
        />
        {loading && <Loader2 size={14} className="spin" aria-hidden="true" />}
      </div>
      {status === "unavailable" && (
        <div className="text-danger version-picker-note" role="alert">
          {t("versionPicker.loaderUnavailable", { loader: loaderLabel, mc })}
        </div>
      )}
      {status === "error" && (
        <div className="text-danger version-picker-note version-picker-unreachable" role="alert">
          <span>{t("versionPicker.loaderUnreachable", { loader: loaderLabel })}</span>
          <button type="button" className="btn btn-sm btn-secondary" onClick={onRetry}>
            {t("versionPicker.retry")}
          </button>
        </div>
      )}
    </Field>
  );
}
