// The instance's other files as a tree with tri-state folder boxes; only files are ever selected.
import { ChevronRight, File, Folder, FolderOpen } from "lucide-react";
import { useState } from "react";
import { useLocale } from "../../i18n";
import { formatSize, nodeMatches, selectionState, type FileTreeNode } from "./contents_rules";
import { TriStateBox } from "./tri_state_box";

export interface ExportFileTreeProps {
  node: FileTreeNode;
  depth: number;
  /** Lower-case search text. */
  query: string;
  selected: ReadonlySet<string>;
  onToggleFile: (path: string) => void;
  onToggleDir: (node: FileTreeNode) => void;
}

const indentPerLevel = 14;

export function ExportFileTree(props: ExportFileTreeProps) {
  const { node, depth, query, selected } = props;
  const [opened, setOpened] = useState(false);
  const locale = useLocale();
  if (!nodeMatches(node, query)) return null;
  const indent = { paddingLeft: depth * indentPerLevel };

  if (!node.is_dir) {
    const on = selected.has(node.rel_path);
    return (
      <button type="button" className="tree-row" style={indent} aria-pressed={on} onClick={() => props.onToggleFile(node.rel_path)}>
        <TriStateBox state={on ? "all" : "none"} />
        <File size={14} aria-hidden="true" className="tree-icon" />
        <span className="tree-name">{node.name}</span>
        <span className="tree-size muted">{formatSize(node.size, locale)}</span>
      </button>
    );
  }

  const open = opened || query !== "";
  const state = selectionState(node, selected);
  return (
    <div className="tree-folder">
      <div className="tree-row tree-row-dir" style={indent}>
        <button
          type="button"
          className="tree-box"
          aria-label={node.name}
          aria-checked={state === "some" ? "mixed" : state === "all"}
          role="checkbox"
          onClick={() => props.onToggleDir(node)}
        >
          <TriStateBox state={state} />
        </button>
        <button type="button" className="tree-open" aria-expanded={open} onClick={() => setOpened((was) => !was)}>
          <ChevronRight size={13} aria-hidden="true" className={open ? "tree-arrow open" : "tree-arrow"} />
          {open ? <FolderOpen size={14} aria-hidden="true" className="tree-icon" /> : <Folder size={14} aria-hidden="true" className="tree-icon" />}
          <span className="tree-name">{node.name}</span>
          <span className="tree-size muted">{formatSize(node.size, locale)}</span>
        </button>
      </div>
      {open &&
        node.children.map((child) => <ExportFileTree key={child.rel_path} {...props} node={child} depth={depth + 1} />)}
    </div>
  );
}
