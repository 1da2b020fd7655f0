// One of the user's folders in the instance library: its header, and its cards folded away with
// it, or the empty note; a card dropped on it moves into the folder.
import type { Instance } from "../../api/types";
import { Collapsible } from "../../components/widgets";
import { useT } from "../../i18n";
import { FolderHeader } from "./folder_header";
import type { sectionDrop } from "./library_drop";
import type { CardList } from "./library_lists";
import type { InstanceFolder } from "./sections";

export interface FolderSectionProps {
  folder: InstanceFolder;
  colour: string;
  cards: Instance[];
  /** A dragged card is over the folder. */
  dropOver: boolean;
  /** The section's drop handlers. */
  drop: ReturnType<typeof sectionDrop>;
  cardList: CardList;
  onChange: (folder: InstanceFolder) => void;
  onDelete: () => void;
}

export function FolderSection({ folder, colour, cards, dropOver, drop, cardList, onChange, onDelete }: FolderSectionProps) {
  const t = useT();
  return (
    <section className={dropOver ? "lx-section lx-folder drop-over" : "lx-section lx-folder"} style={{ borderColor: colour }} {...drop}>
      <FolderHeader folder={folder} colour={colour} count={cards.length} onChange={onChange} onDelete={onDelete} />
      <Collapsible open={!folder.collapsed}>
        {cardList(folder.id, cards, colour, {
          empty: <p className="lx-folder-empty">{t("instances.emptyFolder")}</p>,
          shown: !folder.collapsed,
        })}
      </Collapsible>
    </section>
  );
}
