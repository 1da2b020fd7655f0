// The palette input's keys: the arrows move the selection round the list, Enter chooses a command
// or runs a ready line, Tab and the right arrow take a completion, Escape closes.
import type { KeyboardEvent } from "react";
import type { PaletteItem, PaletteMode } from "../commands/palette_list";
import type { Suggestion } from "../commands/types";
import { isTabKey } from "../components/focus_layer";

export interface PaletteKeyState {
  mode: PaletteMode;
  items: readonly PaletteItem[];
  suggestions: readonly Suggestion[];
  ready: boolean;
  count: number;
  /** The selected row, or -1 for none. */
  current: number;
}

export interface PaletteKeyActions {
  select: (index: number) => void;
  close: () => void;
  choose: (item: PaletteItem) => void;
  accept: (suggestion: Suggestion) => void;
  runLine: (line: string) => void;
}

export function paletteKeyDown(event: KeyboardEvent<HTMLInputElement>, state: PaletteKeyState, actions: PaletteKeyActions) {
  const { mode, count, current } = state;
  const step = (delta: number) => {
    event.preventDefault();
    if (count) actions.select((Math.max(current, 0) + delta + count) % count);
  };
  if (event.key === "Escape") {
    event.preventDefault();
    // The root's Escape would otherwise leave the play view.
    event.stopPropagation();
    actions.close();
  } else if (event.key === "ArrowDown") {
    step(1);
  } else if (event.key === "ArrowUp") {
    step(-1);
  } else if (mode.listMode) {
    if (event.key === "Enter") {
      event.preventDefault();
      if (current >= 0) actions.choose(state.items[current]);
    }
  } else if (isTabKey(event) || event.key === "ArrowRight") {
    if (current < 0) return;
    event.preventDefault();
    actions.accept(state.suggestions[current]);
  } else if (event.key === "Enter") {
    event.preventDefault();
    // With ";" the runner reports what a command lacks.
    if (state.ready || mode.trimmed.includes(";")) actions.runLine(mode.trimmed);
    else if (current >= 0) actions.accept(state.suggestions[current]);
  }
}
