// The palette's list: the completions of a command line, or the command list in its sections with a
// pin star on each row. The input keeps the focus; rows take the pointer's selection only.
import {
  Box,
  ChevronRight,
  CircleHelp,
  Command,
  Compass,
  CornerDownLeft,
  Earth,
  LayoutGrid,
  Package,
  Server,
  Settings,
  Shirt,
  Star,
  Terminal,
  UserRound,
  type LucideIcon,
} from "lucide-react";
import type { ReactNode, Ref } from "react";
import { groupTitle } from "../commands/command_words";
import { paletteSections, type PaletteItem } from "../commands/palette_list";
import type { Suggestion } from "../commands/types";
import { useT } from "../i18n";

const groupIcons: Record<string, LucideIcon> = {
  Navigate: Compass,
  Instance: LayoutGrid,
  Content: Package,
  Modpack: Box,
  World: Earth,
  Server: Server,
  Skin: Shirt,
  Account: UserRound,
  Settings: Settings,
  Launcher: Terminal,
  Help: CircleHelp,
  Pinned: Star,
};

export function PaletteList(props: { ref: Ref<HTMLDivElement>; id: string; onEscape: () => void; children: ReactNode }) {
  const t = useT();
  // In the tab order, so that the keyboard can scroll a long list too.
  return (
    <div
      id={props.id}
      className="palette-body menu-scroll"
      ref={props.ref}
      role="listbox"
      aria-label={t("commandPalette.results")}
      tabIndex={0}
      onKeyDown={(event) => {
        if (event.key !== "Escape") return;
        event.preventDefault();
        event.stopPropagation();
        props.onEscape();
      }}
    >
      {props.children}
    </div>
  );
}

export function SuggestionRows(props: {
  suggestions: readonly Suggestion[];
  ready: boolean;
  current: number;
  noMatch: ReactNode;
  rowId: (index: number) => string;
  onHover: (index: number) => void;
  onAccept: (suggestion: Suggestion) => void;
}) {
  const t = useT();
  const { suggestions, current, rowId } = props;
  if (suggestions.length === 0)
    return props.ready ? (
      <div className="palette-empty">
        <CornerDownLeft size={14} aria-hidden="true" /> {t("commandPalette.pressEnter")}
      </div>
    ) : (
      props.noMatch
    );
  return suggestions.map((suggestion, index) => (
    <div
      key={`${suggestion.value}\u0001${index}`}
      id={rowId(index)}
      data-row={index}
      role="option"
      aria-selected={index === current}
      className={`palette-row${index === current ? " selected" : ""}`}
      onMouseMove={() => index !== current && props.onHover(index)}
      onMouseDown={(event) => event.preventDefault()}
      onClick={() => props.onAccept(suggestion)}
    >
      <ChevronRight size={14} className="palette-row-icon" aria-hidden="true" />
      <span className="palette-row-label mono">{suggestion.label ?? suggestion.value}</span>
      {suggestion.hint && <span className="palette-row-hint">{suggestion.hint}</span>}
      {index === current && <kbd>tab</kbd>}
    </div>
  ));
}

export function CommandRows(props: {
  items: readonly PaletteItem[];
  pins: readonly string[];
  current: number;
  noMatch: ReactNode;
  rowId: (index: number) => string;
  onHover: (index: number) => void;
  onChoose: (item: PaletteItem) => void;
  onTogglePin: (pin: string) => void;
}) {
  const t = useT();
  const { items, pins, current, rowId } = props;
  if (items.length === 0) return props.noMatch;
  return paletteSections(items).map((section) => (
    <div key={`${section.group}-${section.items[0].idx}`} className="palette-section">
      <div className="palette-section-title">{groupTitle(section.group, t)}</div>
      {section.items.map((item) => {
        const Icon = groupIcons[item.iconGroup] ?? Command;
        const pinned = pins.includes(item.pin);
        return (
          <div
            key={`${item.idx}`}
            id={rowId(item.idx)}
            data-row={item.idx}
            role="option"
            aria-selected={item.idx === current}
            className={`palette-row${item.idx === current ? " selected" : ""}`}
            onMouseMove={() => item.idx !== current && props.onHover(item.idx)}
            onMouseDown={(event) => event.preventDefault()}
            onClick={() => props.onChoose(item)}
          >
            <Icon size={15} className="palette-row-icon" aria-hidden="true" />
            <span className={`palette-row-label${item.mono ? " mono" : ""}`}>{item.label}</span>
            {item.pathHint && <span className="palette-row-hint mono">{item.pathHint}</span>}
            <button
              type="button"
              className={`palette-star${pinned ? " pinned" : ""}`}
              title={pinned ? t("commandPalette.unpin") : t("commandPalette.pin")}
              onClick={(event) => {
                event.stopPropagation();
                props.onTogglePin(item.pin);
              }}
            >
              <Star size={13} aria-hidden="true" />
            </button>
          </div>
        );
      })}
    </div>
  ));
}
