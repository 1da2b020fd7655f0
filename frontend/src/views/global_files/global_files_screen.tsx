// The global files view: the profiles on the left, the edited profile's shared paths picked from a
// source instance's file tree on the right, and below them each instance's access.
import { FileCog, FolderOpen, Loader2 } from "lucide-react";
import * as api from "../../api";
import type { Instance } from "../../api/types";
import { useT } from "../../i18n";
import { GlobalFilesInstanceCard } from "./global_files_instance_card";
import { GlobalFilesProfileEditor } from "./global_files_profile_editor";
import { GlobalFilesProfileList } from "./global_files_profile_list";
import { showFailure, useGlobalFilesEditor } from "./use_global_files_editor";
import "./global_files.css";

export interface GlobalFilesScreenProps {
  instances: readonly Instance[];
  selectedInstanceId: string | null;
  /** The root reloads the instance list. */
  onInstancesChanged: () => void;
  ensureSymlinkSupport: () => Promise<boolean>;
  /** The advanced layout: no page header. */
  embedded: boolean;
}

export function GlobalFilesScreen(props: GlobalFilesScreenProps) {
  const { instances, onInstancesChanged, ensureSymlinkSupport, embedded } = props;
  const t = useT();
  const { state, dispatch, sourceId, save, remove } = useGlobalFilesEditor(props);

  if (state.loading) {
    return (
      <div className="gf-loading">
        <Loader2 size={24} className="spin" aria-hidden="true" />
      </div>
    );
  }

  return (
    <div className="gf-screen">
      {!embedded && <GlobalFilesHeader />}
      <div className="gf-columns">
        <GlobalFilesProfileList
          state={state}
          onChoose={(id) => dispatch({ type: "profileChosen", id })}
          onCreate={() => dispatch({ type: "creatingStarted", name: t("globalFiles.newProfileName") })}
        />
        <GlobalFilesProfileEditor
          state={state}
          dispatch={dispatch}
          instances={instances}
          sourceId={sourceId}
          onSave={() => void save()}
          onDelete={() => void remove()}
        />
      </div>

      <section className="gf-access" aria-label={t("globalFiles.instances")}>
        <h2 className="gf-section-title font-mc">{t("globalFiles.instances")}</h2>
        <p className="gf-note">{t("globalFiles.instancesHint")}</p>
        <div className="gf-instance-grid">
          {instances.map((instance) => (
            <GlobalFilesInstanceCard
              key={instance.id}
              instance={instance}
              profiles={state.profiles}
              onChanged={onInstancesChanged}
              ensureSymlinkSupport={ensureSymlinkSupport}
            />
          ))}
        </div>
      </section>
    </div>
  );
}

function GlobalFilesHeader() {
  const t = useT();
  return (
    <header className="gf-head">
      <div className="gf-head-text">
        <h1 className="gf-title font-mc">{t("globalFiles.title")}</h1>
        <p className="gf-subtitle">{t("globalFiles.subtitle")}</p>
      </div>
      <div className="gf-head-actions">
        <button type="button" className="btn btn-secondary btn-sm" onClick={() => api.revealGlobalFilesConfig().catch(showFailure)}>
          <FileCog size={14} aria-hidden="true" />
          {t("globalFiles.openConfig")}
        </button>
        <button type="button" className="btn btn-secondary btn-sm" onClick={() => api.openGlobalFilesFolder().catch(showFailure)}>
          <FolderOpen size={14} aria-hidden="true" />
          {t("globalFiles.openFolder")}
        </button>
      </div>
    </header>
  );
}
