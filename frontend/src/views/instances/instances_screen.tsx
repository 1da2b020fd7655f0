// The instance library: every instance as a card, in the featured section, "Your instances" and
// the user's folders, with a tag filter, grid or compact cards, drag and drop between sections
// and a dropped pack file to import. Each section draws only the cards in and near the view.
import { FolderPlus, LayoutGrid, List, Plus, Upload, X } from "lucide-react";
import { useState, type DragEvent, type ReactNode } from "react";
import type { Instance } from "../../api/types";
import { Collapsible, SegmentedControl } from "../../components/widgets";
import { useT } from "../../i18n";
import { readStored, writeStored } from "../../storage";
import { carriesFiles, draggedInstance, droppedInstanceId, instanceDragType } from "./drag_state";
import { FolderHeader } from "./folder_header";
import { InstanceCard } from "./instance_card";
import {
  allTags,
  buildSections,
  dropIndex,
  firstPackFile,
  folderColour,
  folderDeletion,
  folderIdOf,
  newFolder,
  type InstanceFolder,
} from "./sections";
import { WindowedCards } from "./windowed_cards";
import "./instances.css";

export const compactKey = "lx-instances-compact";

export interface InstancesScreenProps {
  instances: readonly Instance[];
  showFeatured?: boolean;
  foldersAboveInstances?: boolean;
  folders: readonly InstanceFolder[];
  settingsAccent?: string | null;
  selectedId: string | null;
  runningIds: ReadonlySet<string>;
  maintainingIds: ReadonlySet<string>;
  workingIds: ReadonlySet<string>;
  installingId: string | null;
  /** Inside the all-instances overlay: no header, always compact, folders below. */
  embedded?: boolean;
  onSelect: (id: string) => void;
  onOpenSettings: (id: string) => void;
  onStar: (instance: Instance) => void;
  onAdd: () => void;
  onImportFile?: (file: File) => void;
  onSaveFolders: (folders: InstanceFolder[]) => void;
  onSaveInstance: (instance: Instance) => void;
  onPlay: (id: string) => void;
  onDelete: (id: string) => void;
  /** The card menu's "Export…"; without it the entry is not shown. */
  onExport?: (id: string) => void;
  /** The card menu's "Share with friends"; without it the entry is not shown. */
  onShare?: (id: string) => void;
}

/** The section a card sits in: a folder id, or null for "Your instances". */
type SectionKey = string | null;

/** A card or tile of a section's list, drawn only while it is in or near the view. */
type ListEntry = { key: string; node: () => ReactNode };

function readCompact(): boolean {
  return readStored(compactKey) === "1";
}

/** A folder appended to the list and saved; its id, for a card that moves into it at once. */
export function appendFolder(
  folders: readonly InstanceFolder[],
  name: string,
  onSaveFolders: (folders: InstanceFolder[]) => void,
): string {
  const folder = newFolder(name);
  onSaveFolders([...folders, folder]);
  return folder.id;
}

export function InstancesScreen(props: InstancesScreenProps) {
  const { instances, folders, embedded = false, showFeatured = true } = props;
  const foldersAbove = !embedded && props.foldersAboveInstances === true;
  const t = useT();
  // Read once per showing; the overlay neither reads nor writes the choice.
  const [storedCompact, setStoredCompact] = useState(() => (embedded ? false : readCompact()));
  const compact = embedded || storedCompact;
  const [tagFilter, setTagFilter] = useState<string | null>(null);
  // The section a card is dragged from (undefined while no card is dragged), and the one under it.
  const [dragFrom, setDragFrom] = useState<SectionKey | undefined>(undefined);
  const [over, setOver] = useState<SectionKey | undefined>(undefined);
  const [filesOver, setFilesOver] = useState(false);

  const tags = allTags(instances);
  const sections = buildSections(instances, folders, tagFilter, showFeatured);
  const folderOf = new Map(folders.map((folder) => [folder.id, folder]));

  const setCompact = (next: boolean) => {
    setStoredCompact(next);
    writeStored(compactKey, next ? "1" : "0");
  };
  const createFolder = () => appendFolder(folders, t("instances.newFolder"), props.onSaveFolders);
  const changeFolder = (changed: InstanceFolder) =>
    props.onSaveFolders(folders.map((folder) => (folder.id === changed.id ? changed : folder)));
  const deleteFolder = (id: string) => {
    const outcome = folderDeletion(instances, folders, id);
    for (const instance of outcome.saves) props.onSaveInstance(instance);
    props.onSaveFolders(outcome.folders);
  };

  const card = (instance: Instance) => {
    const folder = folderOf.get(folderIdOf(instance) ?? "");
    return (
      <InstanceCard
        key={instance.id}
        instance={instance}
        folders={folders}
        selected={instance.id === props.selectedId}
        running={props.runningIds.has(instance.id)}
        updating={props.maintainingIds.has(instance.id) || props.workingIds.has(instance.id)}
        installing={instance.id === props.installingId}
        accent={folder?.color ?? null}
        compact={compact}
        onSelect={() => props.onSelect(instance.id)}
        onSettings={() => props.onOpenSettings(instance.id)}
        onStar={() => props.onStar(instance)}
        onAssign={(folderId) => props.onSaveInstance({ ...instance, folder_id: folderId })}
        onNewFolder={() => props.onSaveInstance({ ...instance, folder_id: createFolder() })}
        onRename={(name) => props.onSaveInstance({ ...instance, name })}
        onTagClick={(tag) => setTagFilter(tag)}
        onDragStateChange={(from) => {
          setDragFrom(from);
          if (from === undefined) setOver(undefined);
        }}
        onPlay={() => props.onPlay(instance.id)}
        onDelete={() => props.onDelete(instance.id)}
        onExport={props.onExport ? () => props.onExport?.(instance.id) : undefined}
        onShare={props.onShare ? () => props.onShare?.(instance.id) : undefined}
      />
    );
  };

  // A drop section's handlers: only card drags from another section count.
  const dropTarget = (key: SectionKey) => ({
    onDragOver: (event: DragEvent) => {
      const cardDrag = dragFrom !== undefined || [...event.dataTransfer.types].includes(instanceDragType);
      if (!cardDrag || carriesFiles(event.dataTransfer) || dragFrom === key) return;
      event.preventDefault();
      event.dataTransfer.dropEffect = "move";
      if (over !== key) setOver(key);
    },
    onDragLeave: (event: DragEvent) => {
      const next = event.relatedTarget;
      if (next instanceof Node && event.currentTarget.contains(next)) return;
      if (over === key) setOver(undefined);
    },
    onDrop: (event: DragEvent) => {
      if (carriesFiles(event.dataTransfer)) return;
      event.preventDefault();
      event.stopPropagation();
      setOver(undefined);
      const id = droppedInstanceId(event.dataTransfer);
      const instance = instances.find((entry) => entry.id === id);
      if (instance && instance.featured !== true) props.onSaveInstance({ ...instance, folder_id: key });
    },
  });

  const dragged = instances.find((instance) => instance.id === draggedInstance()) ?? null;
  // Only the cards in and near the view are drawn; the dragged one stays until its drag ends.
  const windowed = (entries: readonly ListEntry[], shown = true) => (
    <WindowedCards
      className={compact ? "lx-cards lx-cards-compact" : "lx-cards lx-cards-grid"}
      layout={compact ? "compact" : "grid"}
      keys={entries.map((entry) => entry.key)}
      renderItem={(index) => entries[index].node()}
      shown={shown}
      keep={dragged ? [dragged.id] : undefined}
    />
  );
  const cardEntries = (cards: readonly Instance[]): ListEntry[] =>
    cards.map((instance) => ({ key: instance.id, node: () => card(instance) }));
  const cardList = (
    key: SectionKey,
    cards: Instance[],
    colour: string | null,
    options: { tail?: ListEntry; empty?: ReactNode; shown?: boolean } = {},
  ) => {
    const showTile = over === key && dragFrom !== key && dragged !== null;
    const entries = cardEntries(cards);
    if (showTile) {
      const tile = () => (
        <div key="drop-tile" className="lx-drop-tile" style={colour ? { borderColor: colour, color: colour } : undefined}>
          {t("instances.dropHere")}
        </div>
      );
      entries.splice(dropIndex(cards, dragged), 0, { key: "drop-tile", node: tile });
    } else if (cards.length === 0 && options.empty) {
      return options.empty;
    }
    if (options.tail) entries.push(options.tail);
    return windowed(entries, options.shown);
  };

  const newTile: ListEntry = {
    key: "new-tile",
    node: () => (
      <button key="new-tile" type="button" className="lx-card lx-new-tile" onClick={props.onAdd}>
        <Plus size={18} aria-hidden="true" />
        {t("instances.newInstance")}
      </button>
    ),
  };
  const own = (
    <section key="own" className={over === null ? "lx-section drop-over" : "lx-section"} {...dropTarget(null)}>
      <h2 className="lx-section-title">{t("instances.yourInstances")}</h2>
      {cardList(null, sections.own, null, { tail: newTile })}
    </section>
  );
  const folderSections = folders.map((folder) => {
    const colour = folderColour(folder, props.settingsAccent);
    const cards = sections.byFolder.get(folder.id) ?? [];
    return (
      <section
        key={folder.id}
        className={over === folder.id ? "lx-section lx-folder drop-over" : "lx-section lx-folder"}
        style={{ borderColor: colour }}
        {...dropTarget(folder.id)}
      >
        <FolderHeader
          folder={folder}
          colour={colour}
          count={cards.length}
          onChange={changeFolder}
          onDelete={() => deleteFolder(folder.id)}
        />
        <Collapsible open={!folder.collapsed}>
          {cardList(folder.id, cards, colour, {
            empty: <p className="lx-folder-empty">{t("instances.emptyFolder")}</p>,
            shown: !folder.collapsed,
          })}
        </Collapsible>
      </section>
    );
  });

  const screenDrop = props.onImportFile
    ? {
        onDragOver: (event: DragEvent) => {
          if (!carriesFiles(event.dataTransfer)) return;
          event.preventDefault();
          if (!filesOver) setFilesOver(true);
        },
        onDragLeave: (event: DragEvent) => {
          const next = event.relatedTarget;
          if (next instanceof Node && event.currentTarget.contains(next)) return;
          setFilesOver(false);
        },
        onDrop: (event: DragEvent) => {
          if (!carriesFiles(event.dataTransfer)) return;
          event.preventDefault();
          setFilesOver(false);
          const file = firstPackFile([...event.dataTransfer.files]);
          if (file) props.onImportFile?.(file);
        },
      }
    : {};

  return (
    <div className={embedded ? "lx-instances embedded" : "lx-instances"} {...screenDrop}>
      {!embedded && (
        <header className="lx-instances-head">
          <h1 className="lx-instances-title font-mc">{t("instances.title")}</h1>
          <SegmentedControl
            value={compact ? "compact" : "grid"}
            onChange={(id) => setCompact(id === "compact")}
            size="sm"
            options={[
              { id: "grid", label: <LayoutGrid size={14} aria-label={t("instances.gridView")} />, title: t("instances.gridView") },
              { id: "compact", label: <List size={14} aria-label={t("instances.compactView")} />, title: t("instances.compactView") },
            ]}
          />
          <span className="lx-instances-head-gap" />
          <button type="button" className="btn btn-secondary btn-sm" onClick={createFolder}>
            <FolderPlus size={14} aria-hidden="true" />
            {t("instances.newFolder")}
          </button>
          <button type="button" className="btn vizad-btn btn-sm" onClick={props.onAdd}>
            <Plus size={14} aria-hidden="true" />
            {t("instances.newInstance")}
          </button>
        </header>
      )}

      {tags.length > 0 && (
        <div className="lx-tag-row">
          {tags.map((tag) => (
            <button
              key={tag}
              type="button"
              className={tag === tagFilter ? "lx-chip active" : "lx-chip"}
              aria-pressed={tag === tagFilter}
              onClick={() => setTagFilter(tag === tagFilter ? null : tag)}
            >
              {tag}
            </button>
          ))}
          {tagFilter !== null && (
            <button type="button" className="btn btn-ghost btn-sm" onClick={() => setTagFilter(null)}>
              <X size={12} aria-hidden="true" />
              {t("instances.clear")}
            </button>
          )}
        </div>
      )}

      {sections.featured.length > 0 && (
        <section className="lx-section">
          <h2 className="lx-section-title">{t("instances.featured")}</h2>
          {windowed(cardEntries(sections.featured))}
        </section>
      )}
      {foldersAbove ? [...folderSections, own] : [own, ...folderSections]}

      {filesOver && (
        <div className="lx-file-drop fade-in" aria-live="polite">
          <Upload size={28} aria-hidden="true" />
          <strong>{t("addInstance.dropToImport")}</strong>
          <span>{t("addInstance.dropHint")}</span>
        </div>
      )}
    </div>
  );
}
