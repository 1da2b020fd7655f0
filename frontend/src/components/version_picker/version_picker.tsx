// The game version and loader version block under an owner's mod-loader buttons. The owner keeps
// both choices; the picker keeps the lists and tells the owner whether the pair can be used.
import { useEffect, useRef, useState } from "react";
import * as api from "../../api";
import type { LoaderVersionEntry } from "../../api/commands.generated";
import { useT, type TFunction } from "../../i18n";
import { loaderChoices } from "./loader_choices";
import { capitalised, firstRelease, loaderKey, pickerStatus, type GameVersion, type LoaderAnswer, type PickerStatus } from "./picker_status";
import { GameVersionField, LoaderVersionField } from "./version_fields";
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

/** The game versions of the manifest; an owner with none gets the first release preselected. */
function useGameVersions(snapshots: boolean, mc: string, setMc: (mc: string) => void) {
  const [versions, setVersions] = useState<GameVersion[]>([]);
  const [loadingVersions, setLoadingVersions] = useState(true);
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
  return { versions, loadingVersions };
}

/** The loader's builds for the game version, asked again on every new attempt. */
function useLoaderBuilds(loader: string, mc: string, attempt: number) {
  const [builds, setBuilds] = useState<LoaderVersionEntry[]>([]);
  const [loadingBuilds, setLoadingBuilds] = useState(false);
  const [answer, setAnswer] = useState<LoaderAnswer | null>(null);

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
  return { builds, loadingBuilds, answer };
}

export function VersionPicker({ loader, mc, setMc, loaderVersion, setLoaderVersion, onStatus, onRetry }: VersionPickerProps) {
  const t = useT();
  const [snapshots, setSnapshots] = useState(false);
  const [typing, setTyping] = useState(false);
  const [attempt, setAttempt] = useState(0);
  const { versions, loadingVersions } = useGameVersions(snapshots, mc, setMc);
  const { builds, loadingBuilds, answer } = useLoaderBuilds(loader, mc, attempt);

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
      <GameVersionField
        mc={mc}
        setMc={setMc}
        options={versionOptions}
        loading={loadingVersions}
        typing={typing}
        setTyping={setTyping}
        snapshots={snapshots}
        setSnapshots={setSnapshots}
      />
      {loader !== "vanilla" && (
        <LoaderVersionField
          value={loaderVersion}
          onChange={setLoaderVersion}
          options={buildOptions}
          loading={loadingBuilds}
          status={status}
          loaderLabel={loaderLabel}
          mc={mc}
          onRetry={() => {
            setAttempt((count) => count + 1);
            onRetry?.();
          }}
        />
      )}
    </div>
  );
}
