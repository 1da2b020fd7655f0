// The instance library's bars above its sections and the note over it while a pack file is dragged
// in: the head with the layout switch and the new-folder and new-instance buttons, the tag row, and
// the count a screen reader hears.
import { FolderPlus, LayoutGrid, List, Plus, Upload, X } from "lucide-react";
import { SegmentedControl } from "../../components/widgets";
import { useT } from "../../i18n";

export function LibraryHead(props: { compact: boolean; onCompact: (compact: boolean) => void; onNewFolder: () => void; onAdd: () => void }) {
  const t = useT();
  return (
    <header className="lx-instances-head">
      <h1 className="lx-instances-title font-mc">{t("instances.title")}</h1>
      <SegmentedControl
        value={props.compact ? "compact" : "grid"}
        onChange={(id) => props.onCompact(id === "compact")}
        size="sm"
        options={[
          { id: "grid", label: <LayoutGrid size={14} aria-label={t("instances.gridView")} />, title: t("instances.gridView") },
          { id: "compact", label: <List size={14} aria-label={t("instances.compactView")} />, title: t("instances.compactView") },
        ]}
      />
      <span className="lx-instances-head-gap" />
      <button type="button" className="btn btn-secondary btn-sm" onClick={props.onNewFolder}>
        <FolderPlus size={14} aria-hidden="true" />
        {t("instances.newFolder")}
      </button>
      <button type="button" className="btn vizad-btn btn-sm" onClick={props.onAdd}>
        <Plus size={14} aria-hidden="true" />
        {t("instances.newInstance")}
      </button>
    </header>
  );
}

export function TagRow({ tags, filter, onFilter }: { tags: readonly string[]; filter: string | null; onFilter: (tag: string | null) => void }) {
  const t = useT();
  return (
    <div className="lx-tag-row">
      {tags.map((tag) => (
        <button
          key={tag}
          type="button"
          className={tag === filter ? "lx-chip active" : "lx-chip"}
          aria-pressed={tag === filter}
          onClick={() => onFilter(tag === filter ? null : tag)}
        >
          {tag}
        </button>
      ))}
      {filter !== null && (
        <button type="button" className="btn btn-ghost btn-sm" onClick={() => onFilter(null)}>
          <X size={12} aria-hidden="true" />
          {t("instances.clear")}
        </button>
      )}
    </div>
  );
}

/** What a screen reader hears of the library as a whole, and again when a filter changes it. */
export function LibraryStatus({ shown, total, tagFilter }: { shown: number; total: number; tagFilter: string | null }) {
  const t = useT();
  return (
    <p className="visually-hidden" role="status">
      {tagFilter === null
        ? t("instances.libraryCount", { count: shown })
        : t("instances.libraryFiltered", { count: shown, total, tag: tagFilter })}
    </p>
  );
}

export function FileDropNote() {
  const t = useT();
  return (
    <div className="lx-file-drop fade-in" aria-live="polite">
      <Upload size={28} aria-hidden="true" />
      <strong>{t("addInstance.dropToImport")}</strong>
      <span>{t("addInstance.dropHint")}</span>
    </div>
  );
}
