// The instance library: every instance as a card, in the featured section, "Your instances" and
// the user's folders, with a tag filter, grid or compact cards, drag and drop between sections
// and a dropped pack file to import. Each section draws only the cards in and near the view.
import { useState } from "react";
import type { Instance } from "../../api/types";
import { useT } from "../../i18n";
import { readStored, writeStored } from "../../storage";
import { draggedInstance } from "./drag_state";
import { FolderSection } from "./folder_section";
import { libraryCard, type LibraryCardInputs } from "./library_card";
import { fileDrop, sectionDrop, type SectionKey } from "./library_drop";
import { FileDropNote, LibraryHead, LibraryStatus, TagRow } from "./library_head";
import { libraryLists, newInstanceTile } from "./library_lists";
import { allTags, buildSections, folderColour, folderDeletion, folderIdOf, newFolder, shownCount, type InstanceFolder } from "./sections";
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
  const { windowed, cardEntries, cardList } = libraryLists({ compact, dragged, dragFrom, over, card }, t);

  const own = (
    <section key="own" className={over === null ? "lx-section drop-over" : "lx-section"} {...dropTarget(null)}>
      <h2 className="lx-section-title">{t("instances.yourInstances")}</h2>
      {cardList(null, sections.own, null, { tail: newInstanceTile(props.onAdd, t) })}
    </section>
  );
  const folderSections = folders.map((folder) => (
    <FolderSection
      key={folder.id}
      folder={folder}
      colour={folderColour(folder, props.settingsAccent)}
      cards={sections.byFolder.get(folder.id) ?? []}
      dropOver={over === folder.id}
      drop={dropTarget(folder.id)}
      cardList={cardList}
      onChange={changeFolder}
      onDelete={() => deleteFolder(folder.id)}
    />
  ));

  const screenDrop = fileDrop(filesOver, setFilesOver, props.onImportFile);

  return (
    <div className={embedded ? "lx-instances embedded" : "lx-instances"} {...screenDrop}>
      {!embedded && <LibraryHead compact={compact} onCompact={setCompact} onNewFolder={createFolder} onAdd={props.onAdd} />}

      {tags.length > 0 && <TagRow tags={tags} filter={tagFilter} onFilter={setTagFilter} />}
      <LibraryStatus shown={shownCount(sections)} total={instances.length} tagFilter={tagFilter} />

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
