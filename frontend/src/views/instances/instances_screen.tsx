// The instance library: every instance as a card, in the featured section, "Your instances" and
// the user's folders, with a tag filter, grid or compact cards, drag and drop between sections
// and a dropped pack file to import. Each section draws only the cards in and near the view.
import { Plus } from "lucide-react";
import { useState, type ReactNode } from "react";
import type { Instance } from "../../api/types";
import { Collapsible } from "../../components/widgets";
import { useT } from "../../i18n";
import { readStored, writeStored } from "../../storage";
import { draggedInstance } from "./drag_state";
import { FolderHeader } from "./folder_header";
import { libraryCard, type LibraryCardInputs } from "./library_card";
import { fileDrop, sectionDrop, type SectionKey } from "./library_drop";
import { FileDropNote, LibraryHead, TagRow } from "./library_head";
import {
  allTags,
  buildSections,
  dropIndex,
  folderColour,
  folderDeletion,
  folderIdOf,
  newFolder,
  shownCount,
  type InstanceFolder,
} from "./sections";
import { WindowedCards } from "./windowed_cards";
import "./instances.css";

export const compactKey = "lx-instances-compact";

export interface InstancesScreenProps extends LibraryCardInputs {
  instances: readonly Instance[];
  showFeatured?: boolean;
  foldersAboveInstances?: boolean;
  folders: readonly InstanceFolder[];
  settingsAccent?: string | null;
  /** Inside the all-instances overlay: no header, always compact, folders below. */
  embedded?: boolean;
  onAdd: () => void;
  onImportFile?: (file: File) => void;
  onSaveFolders: (folders: InstanceFolder[]) => void;
}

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

  const card = (instance: Instance) =>
    libraryCard(instance, folders, props, {
      accent: folderOf.get(folderIdOf(instance) ?? "")?.color ?? null,
      compact,
      createFolder,
      onTagClick: (tag) => setTagFilter(tag),
      onDragStateChange: (from) => {
        setDragFrom(from);
        if (from === undefined) setOver(undefined);
      },
    });

  const drag = { dragFrom, over, setOver };
  const dropTarget = (key: SectionKey) => sectionDrop(key, drag, instances, props.onSaveInstance);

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

  const screenDrop = fileDrop(filesOver, setFilesOver, props.onImportFile);

  return (
    <div className={embedded ? "lx-instances embedded" : "lx-instances"} {...screenDrop}>
      {!embedded && <LibraryHead compact={compact} onCompact={setCompact} onNewFolder={createFolder} onAdd={props.onAdd} />}

      {tags.length > 0 && <TagRow tags={tags} filter={tagFilter} onFilter={setTagFilter} />}
      {/* What a screen reader hears of the library as a whole, and again when a filter changes it. */}
      <p className="visually-hidden" role="status">
        {tagFilter === null
          ? t("instances.libraryCount", { count: shownCount(sections) })
          : t("instances.libraryFiltered", { count: shownCount(sections), total: instances.length, tag: tagFilter })}
      </p>

      {sections.featured.length > 0 && (
        <section className="lx-section">
          <h2 className="lx-section-title">{t("instances.featured")}</h2>
          {windowed(cardEntries(sections.featured))}
        </section>
      )}
      {foldersAbove ? [...folderSections, own] : [own, ...folderSections]}

      {filesOver && <FileDropNote />}
    </div>
  );
}
