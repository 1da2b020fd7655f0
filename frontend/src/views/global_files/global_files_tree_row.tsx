// One row of a source instance's file tree, with its children. The box shows how the row is shared:
// checked when it or a folder above it is shared, a dash when something below it is.
import { ChevronRight, File, Folder, FolderOpen } from "lucide-react";
import { useState } from "react";
import { TriStateBox } from "../../components/pack_contents";
import { useT } from "../../i18n";
import { coveredByAncestor, isPartial, rowMatches, type GlobalFilesNode } from "./global_files_rules";

export interface GlobalFilesTreeRowProps {
  node: GlobalFilesNode;
  depth: number;
  /** Lower-case search text; folders show expanded while it is set. */
  query: string;
  selected: ReadonlySet<string>;
  onToggle: (path: string) => void;
}

export function GlobalFilesTreeRow(props: GlobalFilesTreeRowProps) {
  const { node, depth, query, selected, onToggle } = props;
  const t = useT();
  const [opened, setOpened] = useState(false);
  if (!rowMatches(node, query)) return null;

  const own = selected.has(node.rel_path);
  const inherited = !own && coveredByAncestor(node.rel_path, selected);
  const state = own || inherited ? "all" : node.is_dir && isPartial(node.rel_path, selected) ? "some" : "none";
  const open = node.is_dir && (opened || query !== "");
  const Icon = !node.is_dir ? File : open ? FolderOpen : Folder;

  return (
    <div className="gf-tree-node">
      <div className={inherited ? "tree-row gf-tree-row gf-covered" : "tree-row gf-tree-row"} style={{ paddingLeft: 6 + depth * 14 }}>
        <button
          type="button"
          className="tree-box"
          role="checkbox"
          aria-checked={state === "some" ? "mixed" : state === "all"}
          aria-label={node.rel_path}
          title={inherited ? t("globalFiles.coveredByParent") : undefined}
          onClick={() => onToggle(node.rel_path)}
        >
          <TriStateBox state={state} />
        </button>
        <button
          type="button"
          className="tree-open"
          aria-expanded={node.is_dir ? open : undefined}
          onClick={() => (node.is_dir ? setOpened((was) => !was) : onToggle(node.rel_path))}
        >
          {node.is_dir && <ChevronRight size={13} aria-hidden="true" className={open ? "tree-arrow open" : "tree-arrow"} />}
          <Icon size={14} aria-hidden="true" className="tree-icon" />
          <span className="tree-name">{node.name}</span>
          {node.is_dir && own && <span className="gf-badge">{t("globalFiles.folderLink")}</span>}
        </button>
      </div>
      {open && node.children.map((child) => <GlobalFilesTreeRow key={child.rel_path} {...props} node={child} depth={depth + 1} />)}
    </div>
  );
}
