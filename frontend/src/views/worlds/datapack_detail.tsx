// One datapack project for one world: its versions are the whole page, each a pick that adds the
// datapack or switches the installed one to it; an installed datapack can be uninstalled.
import { Loader2 } from "lucide-react";
import { useState, type CSSProperties } from "react";
import { sourceLabel } from "../../api/links";
import { openExternal } from "../../api/shell";
import { installDatapack, removeDatapack, type DatapackRow, type WorldRow } from "../../api/worlds";
import { BrowseDetail, hitKey, isCancelled, runWithDownloadToast, VersionList, type BrowseHit } from "../../components/browse";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { installedDatapack } from "./datapack_rules";
import { DatapackSubtitle } from "./datapack_subtitle";
import { useDatapackProject } from "./use_datapack_project";

export interface DatapackDetailProps {
  instanceId: string;
  world: WorldRow;
  hit: BrowseHit;
  /** The world's datapacks as last listed. */
  datapacks: readonly DatapackRow[] | null;
  accentStyle?: CSSProperties;
  /** After an install, switch or uninstall: the installed list reloads. */
  onChanged: () => void;
  /** Leaves the detail. */
  onDone: () => void;
}




/** A version id while it installs, `uninstall`, or null while idle. */
type Busy = string | null;

export function DatapackDetail({ instanceId, world, hit, datapacks, accentStyle, onChanged, onDone }: DatapackDetailProps) {
  const t = useT();
  const [busy, setBusy] = useState<Busy>(null);

  const { project_id: projectId, source } = hit;
  const { detail, versions } = useDatapackProject(instanceId, projectId, source);

  const installed = installedDatapack(datapacks, hitKey(hit));
  const installedVersion = installed?.version_id ?? null;
  const title = detail?.title ?? hit.title;

  const install = async (versionId: string) => {
    setBusy(versionId);
    try {
      await runWithDownloadToast(title, (operationId) => installDatapack(instanceId, world.folder, source, projectId, versionId, operationId));
      onChanged();
      toast(t("datapacks.updatedIn", { world: world.name }), "success");
      onDone();
    } catch (failure) {
      if (!isCancelled(failure)) toast(failureText(failure), "error");
    } finally {
      setBusy(null);
    }
  };

  const uninstall = async () => {
    if (!installed) return;
    setBusy("uninstall");
    try {
      await removeDatapack(instanceId, world.folder, installed.filename);
      onChanged();
      toast(t("datapacks.removedFrom", { world: world.name }), "success");
      onDone();
    } catch (failure) {
      toast(failureText(failure), "error");
    } finally {
      setBusy(null);
    }
  };

  const subtitle = (
    <DatapackSubtitle
      description={detail?.description ?? hit.description}
      downloads={detail?.downloads ?? hit.downloads ?? 0}
      versions={versions}
      installed={installed !== null}
      installedVersion={installedVersion}
    />
  );

  const url = detail?.url;
  return (
    <BrowseDetail
      hit={{ ...hit, title }}
      accentStyle={accentStyle}
      subtitle={subtitle}
      onExternal={url ? () => void openExternal(url).catch(() => undefined) : undefined}
      externalTitle={t("mods.viewOn", { source: sourceLabel(source) })}
      actions={
        installed && (
          <button type="button" className="btn btn-danger" disabled={busy !== null} onClick={() => void uninstall()}>
            {busy === "uninstall" && <Loader2 size={14} className="spin" aria-hidden="true" />}
            {t("datapacks.uninstall")}
          </button>
        )
      }
      body={
        <VersionList
          instanceId={instanceId}
          projectId={projectId}
          source={source}
          versions={versions}
          busy={busy}
          onPick={install}
          actionLabel={t(installed ? "datapacks.switch" : "common.add")}
          installedVersionId={installedVersion}
        />
      }
    />
  );
}
