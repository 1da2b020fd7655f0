// The contents step's folding panels: the flavor groups, the mods with their search and modes, and
// the other files as a tree with its search.
import { ChevronDown } from "lucide-react";
import type { ReactNode } from "react";
import {
  addChoice,
  addGroup,
  changeOptional,
  collectFilePaths,
  ExportFileTree,
  ExportModRow,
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
  type FlatChoice,
} from "../../components/pack_contents";
import { Collapsible } from "../../components/widgets";
import { useT } from "../../i18n";
import type { ExportSetup } from "./export_setup";

const k = "instanceSettings.export.modal.";

export type PanelId = "flavors" | "mods" | "files";
export type Panels = Readonly<Record<PanelId, boolean>>;

type OnPanel = (panel: PanelId, open: boolean) => void;
/** An edit of the setup (it becomes dirty). */
type OnEdit = (change: (setup: ExportSetup) => Partial<ExportSetup>) => void;

function Panel({ id, title, count, open, onPanel, children }: { id: PanelId; title: string; count: string; open: boolean; onPanel: OnPanel; children: ReactNode }) {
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

export function FlavorsPanel({ setup, open, onPanel, onEdit }: { setup: ExportSetup; open: boolean; onPanel: OnPanel; onEdit: OnEdit }) {
  const t = useT();
  return (
    <Panel id="flavors" title={t(k + "flavorGroups")} count={String(setup.groups.length)} open={open} onPanel={onPanel}>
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
  );
}

/** A panel's search field with its "select all" and "select none" buttons. */
function PanelTools(props: { placeholder: string; query: string; onQuery: (query: string) => void; onAll: () => void; onNone: () => void }) {
  const t = useT();
  return (
    <div className="pack-export-tools">
      <input
        type="search"
        className="text-input"
        placeholder={props.placeholder}
        value={props.query}
        onChange={(event) => props.onQuery(event.target.value)}
      />
      <button type="button" className="btn btn-ghost btn-sm" onClick={props.onAll}>
        {t(k + "selectAll")}
      </button>
      <button type="button" className="btn btn-ghost btn-sm" onClick={props.onNone}>
        {t(k + "selectNone")}
      </button>
    </div>
  );
}

export interface ModsPanelProps {
  setup: ExportSetup;
  tree: ExportTree;
  icons: ReadonlyMap<string, string>;
  /** Unsup flavors are on. */
  active: boolean;
  choices: readonly FlatChoice[];
  query: string;
  onQuery: (query: string) => void;
  open: boolean;
  onPanel: OnPanel;
  onEdit: OnEdit;
}

export function ModsPanel({ setup, tree, icons, active, choices, query, onQuery, open, onPanel, onEdit }: ModsPanelProps) {
  const t = useT();
  const modSearch = query.toLowerCase();
  const shownMods = tree.mods.filter((mod) => mod.name.toLowerCase().includes(modSearch));
  const hint = active
    ? t(k + "flavorAssignHint")
    : t(k + "optionalHint") + (setup.format === "packwiz" ? "" : " " + t(k + "optionalUnsupported"));
  return (
    <Panel
      id="mods"
      title={t(k + "mods")}
      count={t(k + "modsCount", { selected: setup.mods.size, total: tree.mods.length })}
      open={open}
      onPanel={onPanel}
    >
      <PanelTools
        placeholder={t(k + "searchMods")}
        query={query}
        onQuery={onQuery}
        onAll={() => onEdit(() => ({ mods: new Set(tree.mods.map((mod) => mod.path)) }))}
        onNone={() => onEdit(() => ({ mods: new Set() }))}
      />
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
  );
}

export interface FilesPanelProps {
  setup: ExportSetup;
  tree: ExportTree;
  query: string;
  onQuery: (query: string) => void;
  open: boolean;
  onPanel: OnPanel;
  onEdit: OnEdit;
}

export function FilesPanel({ setup, tree, query, onQuery, open, onPanel, onEdit }: FilesPanelProps) {
  const t = useT();
  const allFiles = tree.files.flatMap(collectFilePaths);
  return (
    <Panel id="files" title={t(k + "configs")} count={String(setup.files.size)} open={open} onPanel={onPanel}>
      <PanelTools
        placeholder={t(k + "search")}
        query={query}
        onQuery={onQuery}
        onAll={() => onEdit(() => ({ files: new Set(allFiles) }))}
        onNone={() => onEdit(() => ({ files: new Set() }))}
      />
      <div className="pack-export-tree">
        {tree.files.map((node) => (
          <ExportFileTree
            key={node.rel_path}
            node={node}
            depth={0}
            query={query.toLowerCase()}
            selected={setup.files}
            onToggleFile={(path) => onEdit((current) => ({ files: toggled(current.files, path) }))}
            onToggleDir={(folder) => onEdit((current) => ({ files: toggleFolder(current.files, folder) }))}
          />
        ))}
      </div>
    </Panel>
  );
}
