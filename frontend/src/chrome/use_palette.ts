// The palette's state and actions: the typed text and its mode, the selected row, the pins, the
// live completion of a command line, and choosing, accepting, pinning and running.
import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { completeCommandLine } from "../commands/complete";
import { applyCompletion, isReady, paletteItems, paletteMode, type PaletteItem, type PaletteMode } from "../commands/palette_list";
import { resolveCommandLine } from "../commands/parse";
import { readPins, writePins } from "../commands/pins";
import { COMMANDS } from "../commands/registry";
import { runCommandLine } from "../commands/run";
import type { CompletionInfo, Suggestion } from "../commands/types";
import { useT, type TFunction } from "../i18n";
import type { CommandContext } from "../store/command_context";
import { paletteKeyDown } from "./palette_keys";

/** The live completion of a command line; answers for text that has changed meanwhile are dropped. */
function useCompletion(mode: PaletteMode, context: CommandContext, t: TFunction): CompletionInfo | null {
  const [completion, setCompletion] = useState<CompletionInfo | null>(null);
  useEffect(() => {
    if (!mode.completionMode) {
      setCompletion(null);
      return;
    }
    let latest = true;
    completeCommandLine(mode.trimmed, context, COMMANDS, t).then(
      (info) => latest && setCompletion(info),
      () => latest && setCompletion(null),
    );
    return () => {
      latest = false;
    };
  }, [mode.completionMode, mode.trimmed, context, t]);
  return completion;
}

/** `close` starts the palette's exit. */
export function usePalette(context: CommandContext, close: () => void) {
  const t = useT();
  const [input, setInput] = useState("");
  const [selected, setSelected] = useState(0);
  const [pins, setPins] = useState(readPins);
  const inputRef = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  // The input keeps the focus while the arrows move the selection: it names the row they are on.
  const listId = useId();
  const rowId = (index: number) => `${listId}-${index}`;
  useEffect(() => inputRef.current?.focus(), []);

  const mode = useMemo(() => paletteMode(input), [input]);
  const items = useMemo(() => (mode.listMode ? paletteItems(mode.query, pins, COMMANDS, t) : []), [mode, pins, t]);
  const completion = useCompletion(mode, context, t);
  const suggestions = mode.completionMode ? (completion?.suggestions ?? []) : [];
  const ready = mode.completionMode && isReady(mode.trimmed);
  const count = mode.listMode ? items.length : suggestions.length;
  const current = count ? Math.min(selected, count - 1) : -1;

  useEffect(() => {
    listRef.current?.querySelector(`[data-row="${current}"]`)?.scrollIntoView?.({ block: "nearest" });
  }, [current]);

  const setText = (text: string) => {
    setInput(text);
    setSelected(0);
    if (listRef.current) listRef.current.scrollTop = 0;
  };

  const focusInput = () => inputRef.current?.focus();

  // The run starts once the palette has begun to close, so its toasts and views come over it.
  const runLine = (line: string) => {
    close();
    setTimeout(() => void runCommandLine(line, context), 0);
  };

  const choose = (item: PaletteItem) => {
    if (!item.needsArgs) return runLine(item.pin);
    setText(item.pin.endsWith(" ") ? item.pin : `${item.pin} `);
    focusInput();
  };

  const accept = (suggestion: Suggestion) => {
    setText(`/${applyCompletion(mode.body, suggestion.value)}`);
    focusInput();
  };

  const togglePin = (pin: string) => {
    const next = pins.includes(pin) ? pins.filter((entry) => entry !== pin) : [...pins, pin];
    setPins(next);
    writePins(next);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) =>
    paletteKeyDown(event, { mode, items, suggestions, ready, count, current }, { select: setSelected, close, choose, accept, runLine });

  const headerPin = useMemo(() => {
    if (!mode.completionMode) return null;
    const line = `/${mode.body.trim()}`;
    const resolved = resolveCommandLine(line);
    return resolved && !("error" in resolved) ? line : null;
  }, [mode]);

  return {
    input,
    mode,
    items,
    pins,
    completion,
    suggestions,
    ready,
    current,
    inputRef,
    listRef,
    listId,
    rowId,
    headerPin,
    setText,
    setSelected,
    choose,
    accept,
    togglePin,
    onKeyDown,
  };
}
