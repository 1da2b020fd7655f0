// A project's versions, newest first, each with its changelog and an install button. While one
// version installs (the caller's busy marker, or a pick not yet taken up) every button waits.
import { Check, ChevronRight } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { useT } from "../../i18n";
import { Collapsible } from "../widgets";
import { Spinner } from "./spinner";
import type { VersionSummary } from "./types";
import { VersionChangelog } from "./version_changelog";
import "./browse.css";

export interface VersionListProps {
  instanceId: string;
  projectId: string;
  source: string;
  /** Absent while loading. */
  versions: readonly VersionSummary[] | null | undefined;
  /** The version being installed (or any other marker of work in the caller); null when idle. */
  busy: string | null;
  onPick: (versionId: string) => unknown;
  /** Default "Install". */
  actionLabel?: string;
  installedVersionId?: string | null;
  locked?: boolean;
  /** Marks the first entry "latest". */
  latestBadge?: boolean;
}

/** The second line of an entry: game versions, then the loaders after a dot. */
export function versionDetails(version: VersionSummary): string {
  const games = (version.game_versions ?? []).join(", ");
  const loaders = version.loaders ?? [];
  return loaders.length > 0 ? `${games} · ${loaders.join(", ")}` : games;
}

export function VersionList({
  instanceId,
  projectId,
  source,
  versions,
  busy,
  onPick,
  actionLabel,
  installedVersionId = null,
  locked = false,
  latestBadge = false,
}: VersionListProps) {
  const t = useT();
  const [openId, setOpenId] = useState<string | null>(null);
  const [pending, setPending] = useState<string | null>(null);

  // The pick is pending until the caller's busy marker has come and gone.
  const wasBusy = useRef(false);
  useEffect(() => {
    if (busy) wasBusy.current = true;
    else if (wasBusy.current) {
      wasBusy.current = false;
      setPending(null);
    }
  }, [busy]);

  if (!versions) return <div className="version-list-state"><Spinner /></div>;
  if (versions.length === 0) return <div className="version-list-state text-muted">{t("versionList.noVersions")}</div>;

  const waiting = Boolean(busy) || pending !== null || locked;
  const pick = (versionId: string) => {
    setPending(versionId);
    const answer = onPick(versionId);
    // A handler that answers a promise and never sets the busy marker still frees the buttons.
    if (answer && typeof (answer as Promise<unknown>).finally === "function")
      void (answer as Promise<unknown>).catch(() => undefined).finally(() => {
        if (!wasBusy.current) setPending(null);
      });
  };

  return (
    <ul className="version-list">
      {versions.map((version, index) => {
        const id = version.version_id;
        const open = openId === id;
        const installed = installedVersionId !== null && id === installedVersionId;
        const installing = id === busy || id === pending;
        const toggle = () => setOpenId(open ? null : id);
        return (
          <li key={id} className={installed ? "version-entry installed" : "version-entry"}>
            <div className="version-entry-row">
              <button
                type="button"
                className={open ? "icon-btn version-chevron open" : "icon-btn version-chevron"}
                title={t("settings.updates.changelog")}
                aria-label={t("settings.updates.changelog")}
                aria-expanded={open}
                onClick={toggle}
              >
                <ChevronRight size={14} aria-hidden="true" />
              </button>
              <button type="button" className="version-entry-text" onClick={toggle}>
                <span className="version-entry-name">
                  <span className="font-mono">{version.version_number}</span>
                  {latestBadge && index === 0 && <span className="version-latest">{t("addContent.latest")}</span>}
                </span>
                <span className="version-entry-details text-muted">{versionDetails(version)}</span>
              </button>
              {installed ? (
                <span className="version-installed text-accent">
                  <Check size={14} aria-hidden="true" />
                  {t("versionList.installed")}
                </span>
              ) : installing ? (
                <span className="version-installing">
                  <Spinner size={14} />
                  {t("versionList.installing")}
                </span>
              ) : (
                <button type="button" className="btn btn-sm btn-secondary" disabled={waiting} onClick={() => pick(id)}>
                  {actionLabel ?? t("mods.install")}
                </button>
              )}
            </div>
            <Collapsible open={open}>
              <VersionChangelog instanceId={instanceId} projectId={projectId} versionId={id} source={source} enabled={open} />
            </Collapsible>
          </li>
        );
      })}
    </ul>
  );
}
