// Step three: flavor groups, mods and the other files, each in a folding panel.
import { ChevronDown, Loader2, RefreshCw } from "lucide-react";
import { useState, type ReactNode } from "react";
import {
  addChoice,
  addGroup,
  changeOptional,
  collectFilePaths,
  ExportFileTree,
  ExportModRow,
  flattenChoices,
  FlavorGroupEditor,
  removeChoice,
  removeGroup,
  setDefaultChoice,
  setModMode,
  toggleAssignment,
  toggled,
  toggleFolder,
  toggleOptional,
  updateChoice,
  updateGroup,
  type ExportTree,
} from "../../components/pack_contents";
import { Collapsible } from "../../components/widgets";
import { useT } from "../../i18n";
import { unsupActive, type ExportSetup } from "./export_setup";

const k = "instanceSettings.export.modal.";

export type PanelId = "flavors" | "mods" | "files";
export type Panels = Readonly<Record<PanelId, boolean>>;

export interface ContentsStepProps {
  setup: ExportSetup;
  tree: ExportTree | null;
  loading: boolean;
  icons: ReadonlyMap<string, string>;
  panels: Panels;
  onPanel: (panel: PanelId, open: boolean) => void;
  onRefresh: () => void;
  /** The heading beside "Refresh"; null shows none (the share dialog heads its column itself). */
  title?: string | null;
  /** An edit of the setup (it becomes dirty). */
  onEdit: (change: (setup: ExportSetup) => Partial<ExportSetup>) => void;
}

function Panel({ id, title, count, open, onPanel, children }: { id: PanelId; title: string; count: string; open: boolean; onPanel: ContentsStepProps["onPanel"]; children: ReactNode }) {
  const t = useT();
  return (
    <section className="pack-export-panel" data-panel={id}>
      <button type="button" className="pack-export-panel-head" aria-expanded={open} onClick={() => onPanel(id, !open)}>
        <span className="pack-export-panel-title">{title}</span>
        <span className="pack-export-panel-count muted">{count}</span>
        {!open && <span className="pack-export-panel-hint muted">{t(k + "expandHint")}</span>}
        <ChevronDown size={14} aria-hidden="true" className={open ? "pack-export-chevron open" : "pack-export-chevron"} />
      </button>
      <Collapsible open={open}>{children}</Collapsible>
    </section>
  );
}

export function ContentsStep({ setup, tree, loading, icons, panels, onPanel, onRefresh, onEdit, title }: ContentsStepProps) {
  const t = useT();
  const [modQuery, setModQuery] = useState("");
  const [fileQuery, setFileQuery] = useState("");
  const active = unsupActive(setup);
  const choices = flattenChoices(setup.groups);

  const head = (
    <div className="pack-export-contents-head">
      {title !== null && <h3 className="pack-export-step-title">{title ?? t(k + "stepFiles")}</h3>}
      <button type="button" className="btn btn-ghost btn-sm" disabled={loading} onClick={onRefresh}>
        <RefreshCw size={13} aria-hidden="true" className={loading ? "spin" : undefined} />
        {t(k + "refresh")}
      </button>
    </div>
  );
  if (tree === null) {
    return (
      <div className="pack-export-step">
        {head}
        <div className="pack-export-loading">
          <Loader2 size={18} className="spin" aria-hidden="true" />
        </div>
      </div>
    );
  }

  const modSearch = modQuery.toLowerCase();
  const shownMods = tree.mods.filter((mod) => mod.name.toLowerCase().includes(modSearch));
  const allFiles = tree.files.flatMap(collectFilePaths);
  const hint = active
    ? t(k + "flavorAssignHint")
    : t(k + "optionalHint") + (setup.format === "packwiz" ? "" : " " + t(k + "optionalUnsupported"));

  return (
    <div className="pack-export-step">
      {head}
      {active && (
        <Panel id="flavors" title={t(k + "flavorGroups")} count={String(setup.groups.length)} open={panels.flavors} onPanel={onPanel}>
          <FlavorGroupEditor
            groups={setup.groups}
            onAddGroup={() => {
              onEdit((current) => ({ groups: addGroup(current.groups) }));
              onPanel("flavors", true);
            }}
            onUpdateGroup={(groupId, change) => onEdit((current) => ({ groups: updateGroup(current.groups, groupId, change) }))}
            onRemoveGroup={(groupId) => onEdit((current) => removeGroup(current, groupId))}
            onAddChoice={(groupId) => onEdit((current) => ({ groups: addChoice(current.groups, groupId) }))}
            onUpdateChoice={(groupId, choiceId, change) =>
              onEdit((current) => ({ groups: updateChoice(current.groups, groupId, choiceId, change) }))
            }
            onSetDefault={(groupId, choiceId) => onEdit((current) => ({ groups: setDefaultChoice(current.groups, groupId, choiceId) }))}
            onRemoveChoice={(groupId, choiceId) => onEdit((current) => removeChoice(current, groupId, choiceId))}
          />
        </Panel>
      )}
      <Panel
        id="mods"
        title={t(k + "mods")}
        count={t(k + "modsCount", { selected: setup.mods.size, total: tree.mods.length })}
        open={panels.mods}
        onPanel={onPanel}
      >
        <div className="pack-export-tools">
          <input
            type="search"
            className="text-input"
            placeholder={t(k + "searchMods")}
            value={modQuery}
            onChange={(event) => setModQuery(event.target.value)}
          />
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => onEdit(() => ({ mods: new Set(tree.mods.map((mod) => mod.path)) }))}>
            {t(k + "selectAll")}
          </button>
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => onEdit(() => ({ mods: new Set() }))}>
            {t(k + "selectNone")}
          </button>
        </div>
        {tree.mods.length > 0 && <p className="field-hint">{hint}</p>}
        <div className="pack-export-mods">
          {shownMods.map((mod) => (
            <ExportModRow
              key={mod.path}
              mod={mod}
              icon={icons.get(mod.path) ?? null}
              checked={setup.mods.has(mod.path)}
              optional={setup.optional[mod.path] ?? null}
              supportsMeta={setup.format === "packwiz"}
              unsup={active}
              choices={choices}
              assigned={setup.assignments[mod.path] ?? []}
              onToggle={() => onEdit((current) => ({ mods: toggled(current.mods, mod.path) }))}
              onToggleOptional={() => onEdit((current) => toggleOptional(current, mod.path))}
              onSetMode={(mode) => onEdit((current) => setModMode(current, mod.path, mode))}
              onToggleAssign={(choiceId) => onEdit((current) => toggleAssignment(current, mod.path, choiceId))}
              onSetDefault={(value) => onEdit((current) => changeOptional(current, mod.path, { default: value }))}
              onSetDesc={(description) => onEdit((current) => changeOptional(current, mod.path, { description }))}
            />
          ))}
        </div>
      </Panel>
      <Panel id="files" title={t(k + "configs")} count={String(setup.files.size)} open={panels.files} onPanel={onPanel}>
        <div className="pack-export-tools">
          <input
            type="search"
            className="text-input"
            placeholder={t(k + "search")}
            value={fileQuery}
            onChange={(event) => setFileQuery(event.target.value)}
          />
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => onEdit(() => ({ files: new Set(allFiles) }))}>
            {t(k + "selectAll")}
          </button>
          <button type="button" className="btn btn-ghost btn-sm" onClick={() => onEdit(() => ({ files: new Set() }))}>
            {t(k + "selectNone")}
          </button>
        </div>
        <div className="pack-export-tree">
          {tree.files.map((node) => (
            <ExportFileTree
              key={node.rel_path}
              node={node}
              depth={0}
              query={fileQuery.toLowerCase()}
              selected={setup.files}
              onToggleFile={(path) => onEdit((current) => ({ files: toggled(current.files, path) }))}
              onToggleDir={(folder) => onEdit((current) => ({ files: toggleFolder(current.files, folder) }))}
            />
          ))}
        </div>
      </Panel>
    </div>
  );
}
