// The game version and loader version block under an owner's mod-loader buttons. The owner keeps
// both choices; the picker keeps the lists and tells the owner whether the pair can be used.
import { Loader2 } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import * as api from "../../api";
import type { LoaderVersionEntry } from "../../api/commands.generated";
import { useT, type TFunction } from "../../i18n";
import { Field, inputClass, Select } from "../widgets";
import { loaderChoices } from "./loader_choices";
import { capitalised, firstRelease, loaderKey, pickerStatus, type GameVersion, type LoaderAnswer, type PickerStatus } from "./picker_status";
import "./version_picker.css";

export interface VersionPickerProps {
  /** A loader id in the screens' spelling (`neoforge`). */
  loader: string;
  mc: string;
  setMc: (mc: string) => void;
  /** `stable` or an exact loader version. */
  loaderVersion: string;
  setLoaderVersion: (version: string) => void;
  onStatus?: (status: PickerStatus) => void;
  /** Called with the picker's own retry of a loader list that could not be fetched. */
  onRetry?: () => void;
}

/** The kinds of game version the list names after the version, by the manifest's spelling. */
const kindKeys: Readonly<Record<string, string>> = {
  snapshot: "versionPicker.kind.snapshot",
  old_beta: "versionPicker.kind.oldBeta",
  old_alpha: "versionPicker.kind.oldAlpha",
};

/** A release is its id; another kind follows it in the page's language, an unknown kind as it is spelled. */
function versionLabel(entry: GameVersion, t: TFunction): string {
  if (entry.kind === "release") return entry.id;
  const key = kindKeys[entry.kind];
  return key ? t(key, { version: entry.id }) : `${entry.id} (${entry.kind})`;
}

export function VersionPicker({ loader, mc, setMc, loaderVersion, setLoaderVersion, onStatus, onRetry }: VersionPickerProps) {
  const t = useT();
  const [snapshots, setSnapshots] = useState(false);
  const [typing, setTyping] = useState(false);
  const [versions, setVersions] = useState<GameVersion[]>([]);
  const [loadingVersions, setLoadingVersions] = useState(true);
  const [builds, setBuilds] = useState<LoaderVersionEntry[]>([]);
  const [loadingBuilds, setLoadingBuilds] = useState(false);
  const [answer, setAnswer] = useState<LoaderAnswer | null>(null);
  const [attempt, setAttempt] = useState(0);

  // The preselection reads the owner's newest version, not the one of the render that asked.
  const mcNow = useRef(mc);
  mcNow.current = mc;
  const setMcNow = useRef(setMc);
  setMcNow.current = setMc;

  useEffect(() => {
    let live = true;
    setLoadingVersions(true);
    api
      .minecraftVersions(snapshots)
      .then((read) => {
        if (!live) return;
        setVersions(read);
        const first = firstRelease(read);
        if (mcNow.current === "" && first !== null) setMcNow.current(first);
      })
      .catch(() => undefined)
      .finally(() => {
        if (live) setLoadingVersions(false);
      });
    return () => {
      live = false;
    };
  }, [snapshots]);

  useEffect(() => {
    setBuilds([]);
    setAnswer(null);
    if (loader === "vanilla" || mc === "") {
      setLoadingBuilds(false);
      return;
    }
    let live = true;
    const key = loaderKey(loader, mc);
    setLoadingBuilds(true);
    api
      .loaderVersions(loader, mc)
      .then((read) => {
        if (!live) return;
        setBuilds(read);
        setAnswer({ key, count: read.length, failed: false });
      })
      .catch(() => {
        if (live) setAnswer({ key, count: 0, failed: true });
      })
      .finally(() => {
        if (live) setLoadingBuilds(false);
      });
    return () => {
      live = false;
    };
  }, [loader, mc, attempt]);

  const status = pickerStatus(loader, mc, loadingBuilds, answer);
  const choice = loaderChoices.find((entry) => entry.id === loader);
  const loaderLabel = choice ? t(choice.labelKey) : capitalised(loader);
  const told = useRef<PickerStatus | null>(null);
  useEffect(() => {
    if (told.current === status) return;
    told.current = status;
    onStatus?.(status);
  });

  const versionOptions = versions.map((entry) => ({ value: entry.id, label: versionLabel(entry, t) }));
  const buildOptions = [
    { value: "stable", label: t("versionPicker.latestStable") },
    ...builds.map((build) => ({ value: build.version, label: build.stable ? build.version : build.version + t("versionPicker.betaSuffix") })),
  ];

  return (
    <div className="version-picker">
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
              options={versionOptions}
              placeholder={loadingVersions ? t("mods.loadingVersions") : t("versionPicker.selectVersion")}
              ariaLabel={t("versionPicker.mcVersion")}
            />
            {loadingVersions && <Loader2 size={14} className="spin" aria-hidden="true" />}
          </div>
        )}
      </div>
      {loader !== "vanilla" && (
        <Field label={t("instanceSettings.modpack.loaderVersion")}>
          <div className="version-picker-row">
            <Select
              value={loaderVersion}
              onChange={setLoaderVersion}
              options={buildOptions}
              disabled={status === "unavailable"}
              ariaLabel={t("instanceSettings.modpack.loaderVersion")}
            />
            {loadingBuilds && <Loader2 size={14} className="spin" aria-hidden="true" />}
          </div>
          {status === "unavailable" && (
            <div className="text-danger version-picker-note" role="alert">
              {t("versionPicker.loaderUnavailable", { loader: loaderLabel, mc })}
            </div>
          )}
          {status === "error" && (
            <div className="text-danger version-picker-note version-picker-unreachable" role="alert">
              <span>{t("versionPicker.loaderUnreachable", { loader: loaderLabel })}</span>
              <button
                type="button"
                className="btn btn-sm btn-secondary"
                onClick={() => {
                  setAttempt((count) => count + 1);
                  onRetry?.();
                }}
              >
                {t("versionPicker.retry")}
              </button>
            </div>
          )}
        </Field>
      )}
    </div>
  );
}
