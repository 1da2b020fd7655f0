// The instance library's card lists: each section's cards drawn as a window over its rows, with
// the drop tile where a dragged card would land and a section's tail: the new-instance tile.
import { Plus } from "lucide-react";
import type { ReactNode } from "react";
import type { Instance } from "../../api/types";
import type { TFunction } from "../../i18n";
import type { SectionKey } from "./library_drop";
import { dropIndex } from "./sections";
import { WindowedCards } from "./windowed_cards";

/** A card or tile of a section's list, drawn only while it is in or near the view. */
export type ListEntry = { key: string; node: () => ReactNode };

export interface LibraryListsInput {
  compact: boolean;
  /** The card being dragged, if any: it stays drawn until its drag ends. */
  dragged: Instance | null;
  /** The section a card is dragged from (undefined while no card is dragged), and the one under it. */
  dragFrom: SectionKey | undefined;
  over: SectionKey | undefined;
  card: (instance: Instance) => ReactNode;
}

export interface CardListOptions {
  tail?: ListEntry;
  /** Shown instead of an empty list. */
  empty?: ReactNode;
  shown?: boolean;
}

export function libraryLists({ compact, dragged, dragFrom, over, card }: LibraryListsInput, t: TFunction) {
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
  const cardList = (key: SectionKey, cards: Instance[], colour: string | null, options: CardListOptions = {}) => {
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
  return { windowed, cardEntries, cardList };
}

/** The tile after "Your instances" that adds an instance. */
export function newInstanceTile(onAdd: () => void, t: TFunction): ListEntry {
  return {
    key: "new-tile",
    node: () => (
      <button key="new-tile" type="button" className="lx-card lx-new-tile" onClick={onAdd}>
        <Plus size={18} aria-hidden="true" />
        {t("instances.newInstance")}
      </button>
    ),
  };
}

export type CardList = ReturnType<typeof libraryLists>["cardList"];
