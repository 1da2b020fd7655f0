// The global files screen's right column: the edited profile's name, its source instance, the
// source's tree to pick shared paths from, the picked paths as chips, and delete and save.
import { Loader2, Trash2, X } from "lucide-react";
import { useMemo, type Dispatch } from "react";
import type { Instance } from "../../api/types";
import { SearchField, Select } from "../../components/widgets";
import { useT } from "../../i18n";
import { canSave, isDeletable, sortedPaths } from "./global_files_editor_rules";
import type { GlobalFilesAction, GlobalFilesState } from "./global_files_editor_state";
import { GlobalFilesTreeRow } from "./global_files_tree_row";

export interface GlobalFilesProfileEditorProps {
  state: GlobalFilesState;
  dispatch: Dispatch<GlobalFilesAction>;
  instances: readonly Instance[];
  sourceId: string | null;
  onSave: () => void;
  onDelete: () => void;
}

export function GlobalFilesProfileEditor({ state, dispatch, instances, sourceId, onSave, onDelete }: GlobalFilesProfileEditorProps) {
  const t = useT();
  const { name, paths, tree, search } = state;
  const selected = useMemo(() => new Set(paths), [paths]);
  const chips = useMemo(() => sortedPaths(paths), [paths]);
  const query = search.toLowerCase();
  return (
    <section className="gf-editor panel" aria-label={t("globalFiles.editorTitle")}>
      <h2 className="gf-section-title font-mc">{t("globalFiles.editorTitle")}</h2>
      <label className="field">
        <span className="field-label">{t("globalFiles.profileName")}</span>
        <input className="text-input" value={name} onChange={(event) => dispatch({ type: "nameTyped", name: event.target.value })} />
      </label>
      <div className="field">
        <span className="field-label">{t("globalFiles.sourceInstance")}</span>
        <Select
          value={sourceId}
          options={instances.map((instance) => ({ value: instance.id, label: instance.name }))}
          placeholder={t("globalFiles.noInstances")}
          disabled={instances.length === 0}
          ariaLabel={t("globalFiles.sourceInstance")}
          onChange={(id) => dispatch({ type: "sourceChosen", id })}
        />
        <span className="field-hint">{t("globalFiles.sourceHint")}</span>
      </div>
      <SearchField value={search} onChange={(text) => dispatch({ type: "searchTyped", search: text })} label={t("globalFiles.search")} />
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
              onToggle={(path) => dispatch({ type: "pathToggled", path })}
            />
          ))
        )}
      </div>
      {chips.length > 0 && (
        <div className="gf-chips">
          {chips.map((path) => (
            <button
              key={path}
              type="button"
              className="chip-btn active gf-chip"
              title={t("globalFiles.removePath", { path })}
              onClick={() => dispatch({ type: "pathRemoved", path })}
            >
              <span className="font-mono">{path}</span>
              <X size={11} aria-hidden="true" />
            </button>
          ))}
        </div>
      )}
      <div className="gf-editor-foot">
        <div className="gf-editor-actions">
          {isDeletable(state) && <DeleteProfileButtons state={state} dispatch={dispatch} onDelete={onDelete} />}
          <button type="button" className="btn btn-primary btn-sm" disabled={!canSave(state, sourceId)} onClick={onSave}>
            {state.saving && <Loader2 size={14} className="spin" aria-hidden="true" />}
            {t("globalFiles.saveProfile")}
          </button>
        </div>
        <span className="gf-note">{t("globalFiles.selectedCount", { count: paths.length })}</span>
      </div>
    </section>
  );
}

/** The bin, or after it was pressed the question: Cancel or Delete profile. */
function DeleteProfileButtons({ state, dispatch, onDelete }: Pick<GlobalFilesProfileEditorProps, "state" | "dispatch" | "onDelete">) {
  const t = useT();
  if (!state.confirmDelete) {
    return (
      <button
        type="button"
        className="icon-btn"
        title={t("globalFiles.confirmDelete")}
        aria-label={t("globalFiles.confirmDelete")}
        onClick={() => dispatch({ type: "deleteAsked", asked: true })}
      >
        <Trash2 size={15} aria-hidden="true" />
      </button>
    );
  }
  return (
    <>
      <button type="button" className="btn btn-secondary btn-sm" onClick={() => dispatch({ type: "deleteAsked", asked: false })}>
        {t("common.cancel")}
      </button>
      <button type="button" className="btn btn-danger btn-sm" disabled={state.saving} onClick={onDelete}>
        {t("globalFiles.confirmDelete")}
      </button>
    </>
  );
}
