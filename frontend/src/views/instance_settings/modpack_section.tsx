// Where the instance's modpack comes from, which version is installed, and its upkeep. The long
// work runs in the back end's modpack workers; the section starts it and shows the root's
// progress for the instance while the root marks it as maintaining.
import { ArrowLeft, ExternalLink, FolderOpen, Loader2 } from "lucide-react";
import { useEffect, useState } from "react";
import * as api from "../../api";
import type { PackBranch } from "../../api/commands.generated";
import type { Instance, InstanceProgress, ModpackStatus } from "../../api/types";
import { VersionList, type VersionSummary } from "../../components/browse";
import { InfoRow, inputClass, Section, Select } from "../../components/widgets";
import { useT } from "../../i18n";
import { progressText } from "../../store/progress_text";
import { failureText } from "../../api/failure_text";
import { ModpackFlavors } from "./modpack_flavors";
import { ModpackLock } from "./modpack_lock";
import { infoLines, modpackLayout, progressBar, switchBranch, type ModpackLayout } from "./modpack_section_rules";
import "./modpack_section.css";

export interface ModpackSectionProps {
  instance: Instance;
  modStatus: ModpackStatus | null;
  maintaining: boolean;
  progress: InstanceProgress | null;
  onError: (text: string) => void;
  onCheckUpdates: () => void;
  onSaveInstance: (instance: Instance) => void;
}

const ignore = () => undefined;

function ProgressBox({ progress }: { progress: InstanceProgress | null }) {
  const t = useT();
  const { percent, width } = progressBar(progress);
  return (
    <div className="modpack-box modpack-progress" role="status">
      <div className="modpack-progress-line">
        <Loader2 size={14} className="spin" aria-hidden="true" />
        <span className="modpack-progress-text">
          {t("instanceSettings.modpack.working")}
          {progress?.message ? ` · ${progressText(progress.message, t)}` : ""}
        </span>
        {percent !== null && <span className="modpack-progress-percent">{percent}%</span>}
      </div>
      <div className="modpack-progress-track">
        <div className="progress-fill modpack-progress-fill" style={{ width }} />
      </div>
    </div>
  );
}

function SourceBox(props: ModpackSectionProps & { url: string; layout: ModpackLayout }) {
  const { instance, url, layout, maintaining, onError, onSaveInstance } = props;
  const t = useT();
  const [branches, setBranches] = useState<PackBranch[] | null>(null);
  const [loading, setLoading] = useState(false);
  const [switching, setSwitching] = useState(false);

  const askBranches = () => {
    setLoading(true);
    api
      .listPackwizBranches(url)
      .then((list) => {
        if (list.length === 0) onError(t("instanceSettings.modpack.noBranches"));
        else setBranches(list);
      })
      .catch((failure) => onError(failureText(failure)))
      .finally(() => setLoading(false));
  };

  const choose = (next: string) => {
    if (next === url) return;
    setSwitching(true);
    switchBranch(instance.id, next, onSaveInstance)
      .catch((failure) => onError(failureText(failure)))
      .finally(() => setSwitching(false));
  };

  let branch = null;
  if (layout.branch === "switch")
    branch =
      branches === null ? (
        <button type="button" className="btn btn-secondary btn-sm" disabled={loading || maintaining} onClick={askBranches}>
          {loading && <Loader2 size={14} className="spin" aria-hidden="true" />}
          {t("instanceSettings.modpack.switchBranch")}
        </button>
      ) : (
        <Select
          value={url}
          options={branches.map((entry) => ({ value: entry.pack_url, label: entry.name }))}
          onChange={choose}
          disabled={switching || maintaining}
          ariaLabel={t("instanceSettings.modpack.switchBranch")}
        />
      );
  else if (layout.branch !== null)
    branch = (
      <p className="settings-text muted">
        {t(layout.branch === "fixedFeatured" ? "instanceSettings.modpack.sourceFixedFeatured" : "instanceSettings.modpack.unlockToSwitch")}
      </p>
    );

  return (
    <div className="modpack-box">
      <div className="field-label">{t("instanceSettings.modpack.source")}</div>
      <input className={inputClass} value={url} readOnly aria-label={t("instanceSettings.modpack.source")} />
      <div className="modpack-actions">
        <button type="button" className="btn btn-ghost btn-sm" onClick={() => void api.copyText(url).catch(ignore)}>
          {t("instanceSettings.modpack.copyUrl")}
        </button>
        <button type="button" className="btn btn-ghost btn-sm" onClick={() => void api.openExternal(url).catch(ignore)}>
          <ExternalLink size={14} aria-hidden="true" />
          {t("instanceSettings.modpack.openBrowser")}
        </button>
      </div>
      {branch && <div className="modpack-branch">{branch}</div>}
    </div>
  );
}

/** Modrinth and CurseForge packs: another version from the list, or the installed one again. */
function VersionActions(props: ModpackSectionProps & { layout: ModpackLayout; projectId: string }) {
  const { instance, modStatus, maintaining, layout, projectId, onError } = props;
  const t = useT();
  const [versions, setVersions] = useState<VersionSummary[] | null>(null);
  const [listing, setListing] = useState(false);

  // Asked once for the section's life; a failure leaves the version button disabled.
  useEffect(() => {
    let live = true;
    api.modpackVersions(layout.source, projectId).then((answer) => {
      if (live) setVersions(answer);
    }, ignore);
    return () => {
      live = false;
    };
  }, [layout.source, projectId]);

  const update = (versionId: string | null) => {
    api.updateModpack(instance.id, versionId).catch((failure) => onError(failureText(failure)));
  };

  if (listing && versions !== null)
    return (
      <div className="modpack-versions">
        <button type="button" className="btn btn-ghost btn-sm" onClick={() => setListing(false)}>
          <ArrowLeft size={14} aria-hidden="true" />
          {t("common.back")}
        </button>
        <VersionList
          instanceId={instance.id}
          projectId={projectId}
          source={layout.source}
          versions={versions}
          installedVersionId={layout.installedVersionId}
          busy={maintaining ? instance.id : null}
          actionLabel={t(maintaining ? "instanceSettings.modpack.workingEllipsis" : "instanceSettings.modpack.switch")}
          onPick={(versionId) => {
            setListing(false);
            update(versionId);
          }}
        />
      </div>
    );

  const installed = modStatus?.installed_version;
  return (
    <div className="modpack-actions">
      <button type="button" className="btn btn-secondary btn-sm" disabled={maintaining || versions === null} onClick={() => setListing(true)}>
        {t("instanceSettings.modpack.changeVersion")}
        {installed ? (
          <span className="modpack-current muted">{t("instanceSettings.modpack.current", { version: String(installed) })}</span>
        ) : null}
      </button>
      <button type="button" className="btn btn-secondary btn-sm" disabled={maintaining} onClick={() => update(null)}>
        {t("instanceSettings.modpack.verifyRepair")}
      </button>
    </div>
  );
}

function TrackedActions({ instance, maintaining, onCheckUpdates, onError }: ModpackSectionProps) {
  const t = useT();
  const run = (call: (instanceId: string) => Promise<unknown>) => () => {
    call(instance.id).catch((failure) => onError(failureText(failure)));
  };
  return (
    <div className="modpack-actions">
      <button type="button" className="btn btn-secondary btn-sm" disabled={maintaining} onClick={onCheckUpdates}>
        {maintaining && <Loader2 size={14} className="spin" aria-hidden="true" />}
        {t("instanceSettings.modpack.checkUpdates")}
      </button>
      <button type="button" className="btn btn-secondary btn-sm" disabled={maintaining} onClick={run(api.repairModpack)}>
        {t("instanceSettings.modpack.repair")}
      </button>
      <button type="button" className="btn btn-secondary btn-sm" disabled={maintaining} onClick={run(api.reinstallLoader)}>
        {t("instanceSettings.modpack.reinstallLoader")}
      </button>
      <button type="button" className="btn btn-danger btn-sm" disabled={maintaining} onClick={run(api.reinstallModpack)}>
        {t("instanceSettings.modpack.reinstallScratch")}
      </button>
    </div>
  );
}

export function ModpackSection(props: ModpackSectionProps) {
  const { instance, modStatus, maintaining, progress, onError, onSaveInstance } = props;
  const t = useT();
  const layout = modpackLayout(instance);
  const page = layout.page;

  return (
    <Section title={t("instanceSettings.modpack.title")}>
      <div className="modpack-rows">
        {infoLines(instance, modStatus, t).map((line) => (
          <InfoRow key={line.labelKey} label={t(line.labelKey)} value={line.value} />
        ))}
      </div>
      {layout.packUrl !== null && <SourceBox {...props} url={layout.packUrl} layout={layout} />}
      {layout.flavors === "change" && layout.packUrl !== null && (
        <div className="modpack-actions">
          <ModpackFlavors
            instance={instance}
            packUrl={layout.packUrl}
            maintaining={maintaining}
            onError={onError}
            onSaveInstance={onSaveInstance}
          />
        </div>
      )}
      {layout.flavors === "sharedLocked" && <p className="settings-text muted">{t("instanceSettings.modpack.flavorsSharedLocked")}</p>}
      {maintaining && <ProgressBox progress={progress} />}
      {layout.lock === "sharedHost" ? (
        <div className="modpack-box">
          <div className="modpack-box-title">{t("instanceSettings.modpack.sharedHost")}</div>
          <p className="settings-text muted">{t("instanceSettings.modpack.sharedHostDesc")}</p>
        </div>
      ) : (
        <ModpackLock instance={instance} onError={onError} onSaveInstance={onSaveInstance} />
      )}
      {layout.versionActions && layout.projectId !== null && (
        <VersionActions {...props} layout={layout} projectId={layout.projectId} />
      )}
      {layout.tracked && <TrackedActions {...props} />}
      <div className="modpack-actions">
        <button
          type="button"
          className="btn btn-ghost btn-sm"
          onClick={() => void api.openInstanceDir(instance.id).catch((failure) => onError(failureText(failure)))}
        >
          <FolderOpen size={14} aria-hidden="true" />
          {t("instanceSettings.modpack.openFolder")}
        </button>
        {page && (
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => void api.openExternal(page.url).catch(ignore)}>
            <ExternalLink size={14} aria-hidden="true" />
            {t("instanceSettings.modpack.viewOn", { provider: page.provider })}
          </button>
        )}
      </div>
    </Section>
  );
}
