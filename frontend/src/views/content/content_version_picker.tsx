// Another version of one row's project: the list loads each time the picker opens, and a pick
// installs under the download toast.
import { useEffect, useRef, useState } from "react";
import { contentVersions, installContentVersion } from "../../api/content";
import { isCancelled, runWithDownloadToast, Spinner, VersionList, type VersionSummary } from "../../components/browse";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { displayName, projectTypeOf } from "./content_rules";
import type { InstalledContent } from "./content_types";

export interface ContentVersionPickerProps {
  instanceId: string;
  row: InstalledContent & { project_id: string };
  open: boolean;
  /** After a version was installed: the picker closes and the list reloads. */
  onInstalled: () => void;
  onError: (text: string) => void;
}

export function ContentVersionPicker({ instanceId, row, open, onInstalled, onError }: ContentVersionPickerProps) {
  const t = useT();
  const [versions, setVersions] = useState<VersionSummary[] | null>(null);
  const [busy, setBusy] = useState<string | null>(null);
  const request = useRef(0);
  const projectType = projectTypeOf(row.category);

  useEffect(() => {
    if (!open) return;
    const ticket = ++request.current;
    setVersions(null);
    contentVersions(instanceId, row.project_id, projectType, row.source)
      .then((answer) => {
        if (request.current === ticket) setVersions(Array.isArray(answer) ? answer : []);
      })
      .catch((failure) => {
        if (request.current === ticket) onError(failureText(failure));
      });
    return () => {
      request.current += 1;
    };
    // The row's project decides the list; its other fields change as it is dressed.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open, instanceId, row.project_id, row.source, projectType]);

  const pick = async (versionId: string) => {
    if (busy !== null) return;
    setBusy(versionId);
    const name = displayName(row);
    try {
      const answer = await runWithDownloadToast(name, (operationId) =>
        installContentVersion(instanceId, row.project_id, versionId, projectType, row.source, undefined, operationId),
      );
      const deps = Array.isArray(answer?.dependencies) ? answer.dependencies.length : 0;
      toast(deps > 0 ? t("mods.contentUpdatedDeps", { name, count: deps }) : t("mods.contentUpdated", { name }), "success");
      onInstalled();
    } catch (failure) {
      if (!isCancelled(failure)) onError(failureText(failure));
    } finally {
      setBusy(null);
    }
  };

  if (!open && versions === null) return null;
  return (
    <div className="content-versions">
      {versions === null ? (
        <div className="content-versions-state text-muted">
          <Spinner size={14} />
          {t("mods.loadingVersions")}
        </div>
      ) : versions.length === 0 ? (
        <div className="content-versions-state text-muted">{t("mods.noVersions")}</div>
      ) : (
        <div className="content-versions-list">
          <VersionList
            instanceId={instanceId}
            projectId={row.project_id}
            source={row.source}
            versions={versions}
            busy={busy}
            onPick={pick}
            actionLabel={t("mods.install")}
            installedVersionId={row.version_id ?? null}
          />
        </div>
      )}
    </div>
  );
}
