// The global files view: the profiles on the left, the edited profile's shared paths picked from a
// source instance's file tree on the right, and below them each instance's access.
import { FileCog, FolderOpen, Loader2, Plus, Trash2, X } from "lucide-react";
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import * as api from "../../api";
import type { Instance } from "../../api/types";
import { toast } from "../../components/toasts";
import { SearchField, Select } from "../../components/widgets";
import { useT } from "../../i18n";
import { globalFilesTexts } from "../../i18n/fixed_texts";
import { failureText } from "../../api/failure_text";
import { GlobalFilesInstanceCard } from "./global_files_instance_card";
import {
  defaultProfileId,
  newProfileId,
  readProfiles,
  readTree,
  resultText,
  togglePath,
  type GlobalFileProfile,
  type GlobalFilesNode,
} from "./global_files_rules";
import { GlobalFilesTreeRow } from "./global_files_tree_row";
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

const showFailure = (failure: unknown) => toast(failureText(failure), "error");

/** The selected instance, else the first one, else none. */
function defaultSource(instances: readonly Instance[], selectedId: string | null): string | null {
  if (selectedId !== null && instances.some((instance) => instance.id === selectedId)) return selectedId;
  return instances[0]?.id ?? null;
}

export function GlobalFilesScreen({ instances, selectedInstanceId, onInstancesChanged, ensureSymlinkSupport, embedded }: GlobalFilesScreenProps) {
  const t = useT();
  const [profiles, setProfiles] = useState<GlobalFileProfile[]>([]);
  const [profileId, setProfileId] = useState(defaultProfileId);
  const [chosenSource, setChosenSource] = useState<string | null>(null);
  const [tree, setTree] = useState<GlobalFilesNode[]>([]);
  const [name, setName] = useState<string>(globalFilesTexts.initialName);
  const [paths, setPaths] = useState<string[]>([]);
  const [search, setSearch] = useState("");
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const [creating, setCreating] = useState(false);
  const [confirmDelete, setConfirmDelete] = useState(false);

  // A chosen source that was deleted meanwhile falls back to the default one.
  const sourceId =
    chosenSource !== null && instances.some((instance) => instance.id === chosenSource)
      ? chosenSource
      : defaultSource(instances, selectedInstanceId);

  const shown = useRef(true);
  useEffect(
    () => () => {
      shown.current = false;
    },
    [],
  );

  const loadConfig = useCallback(async () => {
    if (!api.isDesktopShell()) {
      setLoading(false);
      return;
    }
    try {
      const list = readProfiles(await api.globalFilesConfig());
      if (!shown.current) return;
      setProfiles(list);
      setProfileId((current) => (list.some((profile) => profile.id === current) ? current : defaultProfileId));
    } catch (failure) {
      if (shown.current) showFailure(failure);
    } finally {
      if (shown.current) setLoading(false);
    }
  }, []);

  useEffect(() => {
    void loadConfig();
  }, [loadConfig]);

  useEffect(() => {
    setTree([]);
    if (sourceId === null || !api.isDesktopShell()) return;
    let current = true;
    api.globalFilesTree(sourceId).then(
      (answer) => {
        if (current) setTree(readTree(answer));
      },
      (failure) => {
        if (current) showFailure(failure);
      },
    );
    return () => {
      current = false;
    };
  }, [sourceId]);

  // The edited name and paths follow the selected profile, except while a new one is made.
  useEffect(() => {
    if (creating) return;
    const profile = profiles.find((entry) => entry.id === profileId);
    if (profile) {
      setName(profile.name);
      setPaths(profile.paths);
    }
    setConfirmDelete(false);
  }, [profiles, profileId, creating]);

  const selected = useMemo(() => new Set(paths), [paths]);
  const sortedPaths = useMemo(() => [...paths].sort(), [paths]);
  const query = search.toLowerCase();
  const canSave = !saving && sourceId !== null && name.trim() !== "";

  const afterChange = (result: unknown) => {
    void loadConfig();
    onInstancesChanged();
    toast(resultText(t, result), "success");
  };

  const save = async () => {
    if (!canSave || sourceId === null) return;
    setSaving(true);
    try {
      if (!(await ensureSymlinkSupport())) return;
      const id = creating ? newProfileId(name, profiles.map((profile) => profile.id)) : profileId;
      const result = await api.saveGlobalFilesProfile({ id, name: name.trim(), paths: sortedPaths }, sourceId);
      if (!shown.current) return;
      setCreating(false);
      setProfileId(id);
      afterChange(result);
    } catch (failure) {
      showFailure(failure);
    } finally {
      if (shown.current) setSaving(false);
    }
  };

  const remove = async () => {
    if (saving) return;
    setSaving(true);
    try {
      if (!(await ensureSymlinkSupport())) return;
      const result = await api.deleteGlobalFilesProfile(profileId);
      if (!shown.current) return;
      setProfileId(defaultProfileId);
      setConfirmDelete(false);
      afterChange(result);
    } catch (failure) {
      showFailure(failure);
    } finally {
      if (shown.current) setSaving(false);
    }
  };

  const startCreating = () => {
    setCreating(true);
    setName(t("globalFiles.newProfileName"));
    setPaths([]);
    setConfirmDelete(false);
  };

  const chooseProfile = (id: string) => {
    setCreating(false);
    setProfileId(id);
  };

  if (loading) {
    return (
      <div className="gf-loading">
        <Loader2 size={24} className="spin" aria-hidden="true" />
      </div>
    );
  }

  const deletable = !creating && profileId !== defaultProfileId && profiles.some((profile) => profile.id === profileId);

  return (
    <div className="gf-screen">
      {!embedded && (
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
      )}

      <div className="gf-columns">
        <section className="gf-profiles panel" aria-label={t("globalFiles.profiles")}>
          <h2 className="gf-section-title font-mc">
            {t("globalFiles.profiles")} <span className="gf-count">{profiles.length}</span>
          </h2>
          <div className="gf-profile-list">
            {profiles.map((profile) => (
              <button
                key={profile.id}
                type="button"
                className={!creating && profile.id === profileId ? "gf-profile gf-profile-current" : "gf-profile"}
                aria-pressed={!creating && profile.id === profileId}
                onClick={() => chooseProfile(profile.id)}
              >
                <span className="gf-profile-name">
                  {profile.name}
                  {profile.id === defaultProfileId && <span className="gf-badge">{t("globalFiles.defaultBadge")}</span>}
                </span>
                <span className="gf-profile-count">{t("globalFiles.pathCount", { count: profile.paths.length })}</span>
              </button>
            ))}
          </div>
          <button type="button" className="btn btn-secondary btn-sm" onClick={startCreating}>
            <Plus size={14} aria-hidden="true" />
            {t("globalFiles.newProfile")}
          </button>
          <p className="gf-note">{t("globalFiles.subtitle")}</p>
        </section>

        <section className="gf-editor panel" aria-label={t("globalFiles.editorTitle")}>
          <h2 className="gf-section-title font-mc">{t("globalFiles.editorTitle")}</h2>
          <label className="field">
            <span className="field-label">{t("globalFiles.profileName")}</span>
            <input className="text-input" value={name} onChange={(event) => setName(event.target.value)} />
          </label>
          <div className="field">
            <span className="field-label">{t("globalFiles.sourceInstance")}</span>
            <Select
              value={sourceId}
              options={instances.map((instance) => ({ value: instance.id, label: instance.name }))}
              placeholder={t("globalFiles.noInstances")}
              disabled={instances.length === 0}
              ariaLabel={t("globalFiles.sourceInstance")}
              onChange={setChosenSource}
            />
            <span className="field-hint">{t("globalFiles.sourceHint")}</span>
          </div>
          <SearchField value={search} onChange={setSearch} label={t("globalFiles.search")} />
          <div className="gf-tree">
            {tree.length === 0 ? (
              <p className="gf-note">{t("globalFiles.emptyTree")}</p>
            ) : (
              tree.map((node) => (
                <GlobalFilesTreeRow
                  key={node.rel_path}
                  node={node}
                  depth={0}
                  query={query}
                  selected={selected}
                  onToggle={(path) => setPaths((current) => togglePath(current, path))}
                />
              ))
            )}
          </div>
          {sortedPaths.length > 0 && (
            <div className="gf-chips">
              {sortedPaths.map((path) => (
                <button
                  key={path}
                  type="button"
                  className="chip-btn active gf-chip"
                  title={t("globalFiles.removePath", { path })}
                  onClick={() => setPaths((current) => current.filter((entry) => entry !== path))}
                >
                  <span className="font-mono">{path}</span>
                  <X size={11} aria-hidden="true" />
                </button>
              ))}
            </div>
          )}
          <div className="gf-editor-foot">
            <div className="gf-editor-actions">
              {deletable &&
                (confirmDelete ? (
                  <>
                    <button type="button" className="btn btn-secondary btn-sm" onClick={() => setConfirmDelete(false)}>
                      {t("common.cancel")}
                    </button>
                    <button type="button" className="btn btn-danger btn-sm" disabled={saving} onClick={() => void remove()}>
                      {t("globalFiles.confirmDelete")}
                    </button>
                  </>
                ) : (
                  <button
                    type="button"
                    className="icon-btn"
                    title={t("globalFiles.confirmDelete")}
                    aria-label={t("globalFiles.confirmDelete")}
                    onClick={() => setConfirmDelete(true)}
                  >
                    <Trash2 size={15} aria-hidden="true" />
                  </button>
                ))}
              <button type="button" className="btn btn-primary btn-sm" disabled={!canSave} onClick={() => void save()}>
                {saving && <Loader2 size={14} className="spin" aria-hidden="true" />}
                {t("globalFiles.saveProfile")}
              </button>
            </div>
            <span className="gf-note">{t("globalFiles.selectedCount", { count: paths.length })}</span>
          </div>
        </section>
      </div>

      <section className="gf-access" aria-label={t("globalFiles.instances")}>
        <h2 className="gf-section-title font-mc">{t("globalFiles.instances")}</h2>
        <p className="gf-note">{t("globalFiles.instancesHint")}</p>
        <div className="gf-instance-grid">
          {instances.map((instance) => (
            <GlobalFilesInstanceCard
              key={instance.id}
              instance={instance}
              profiles={profiles}
              onChanged={onInstancesChanged}
              ensureSymlinkSupport={ensureSymlinkSupport}
            />
          ))}
        </div>
      </section>
    </div>
  );
}
