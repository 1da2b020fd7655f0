// What a project's page in the add-content browser does: install its newest version or a chosen
// one, and uninstall the installed file, each under a busy mark and a toast of the outcome.
import { useState } from "react";
import { installContent, installContentVersion, removeContent } from "../../../api/content";
import type { ContentFilters } from "../../../api/content_filters";
import { failureText } from "../../../api/failure_text";
import { isCancelled, runWithDownloadToast, type BrowseHit } from "../../../components/browse";
import { toast } from "../../../components/toasts";
import { useT } from "../../../i18n";
import { installedToastText, readInstallAnswer, type InstalledItem } from "./browser_rules";
import type { ProjectType } from "./installed_maps";

/** `latest`, a version id, `uninstall`, or null while idle. */
type Busy = string | null;

export interface ProjectInstallInput {
  instanceId: string;
  hit: BrowseHit;
  projectType: ProjectType;
  filters: ContentFilters;
  /** The project's name as shown. */
  title: string;
  /** The installed file, when known. */
  path: string | undefined;
  setError: (text: string | null) => void;
  onInstalled: (item: InstalledItem) => void;
  onUninstalled: (path: string) => void;
}

export function useProjectInstall({ instanceId, hit, projectType, filters, title, path, setError, onInstalled, onUninstalled }: ProjectInstallInput) {
  const t = useT();
  const [busy, setBusy] = useState<Busy>(null);
  const [uninstalledHere, setUninstalledHere] = useState(false);
  const { project_id: projectId, source } = hit;

  const install = async (versionId: string | null) => {
    setBusy(versionId ?? "latest");
    setError(null);
    try {
      const answer = await runWithDownloadToast(title, (operationId) =>
        versionId === null
          ? installContent(instanceId, projectId, projectType, source, filters, operationId)
          : installContentVersion(instanceId, projectId, versionId, projectType, source, filters, operationId),
      );
      const outcome = readInstallAnswer(answer, title);
      toast(installedToastText(outcome, t), "success");
      setUninstalledHere(false);
      onInstalled(outcome.item);
    } catch (failure) {
      if (!isCancelled(failure)) setError(failureText(failure));
    } finally {
      setBusy(null);
    }
  };

  const uninstall = async () => {
    if (!path) {
      setError(t("addContent.uninstallPathMissing"));
      return;
    }
    setBusy("uninstall");
    setError(null);
    try {
      await removeContent(instanceId, path);
      setUninstalledHere(true);
      toast(t("addContent.uninstalledToast", { name: title }), "success");
      onUninstalled(path);
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setBusy(null);
    }
  };
  return { busy, uninstalledHere, install, uninstall };
}
