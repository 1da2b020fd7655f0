// The command palette: a keyboard-first dialog over the window. Plain text searches the command
// list; text starting with "/" is a command line with live completion; Enter runs it.
import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { createPortal } from "react-dom";
import { completeCommandLine } from "../commands/complete";
import {
  applyCompletion,
  isReady,
  paletteItems,
  paletteMode,
  withTypedSlash,
  type PaletteItem,
} from "../commands/palette_list";
import { resolveCommandLine } from "../commands/parse";
import { readPins, writePins } from "../commands/pins";
import { COMMANDS } from "../commands/registry";
import { runCommandLine } from "../commands/run";
import type { CompletionInfo, Suggestion } from "../commands/types";
import { useT } from "../i18n";
import type { CommandContext } from "../store/command_context";
import { useFocusLayer } from "../components/focus_layer";
import { useDelayedClose } from "../components/widgets/use_delayed_close";
import "./command_palette.css";
import { PaletteFoot, PaletteHead, PaletteSignature } from "./palette_frame";
import { paletteKeyDown } from "./palette_keys";
import { CommandRows, PaletteList, SuggestionRows } from "./palette_rows";

export { applyCompletion, fuzzyScore } from "../commands/palette_list";

export interface CommandPaletteProps {
  open: boolean;
  /** Called once, after the exit animation. */
  onClose: () => void;
  context: CommandContext;
}

const exitDelay = 140;

// Each opening starts afresh: empty input, first row, pins read again.
export function CommandPalette({ open, onClose, context }: CommandPaletteProps) {
  return open ? <PaletteDialog onClose={onClose} context={context} /> : null;
}

function PaletteDialog({ onClose, context }: Omit<CommandPaletteProps, "open">) {
  const t = useT();
  const { closing, close } = useDelayedClose(onClose, exitDelay);
  const [input, setInput] = useState("");
  const [selected, setSelected] = useState(0);
  const [pins, setPins] = useState(readPins);
  const [completion, setCompletion] = useState<CompletionInfo | null>(null);
  const inputRef = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const layerRef = useFocusLayer("palette");
  // The input keeps the focus while the arrows move the selection: it names the row they are on.
  const listId = useId();
  const rowId = (index: number) => `${listId}-${index}`;

  const mode = useMemo(() => paletteMode(input), [input]);
  const items = useMemo(() => (mode.listMode ? paletteItems(mode.query, pins, COMMANDS, t) : []), [mode, pins, t]);
  const suggestions = mode.completionMode ? (completion?.suggestions ?? []) : [];
  const ready = mode.completionMode && isReady(mode.trimmed);
  const count = mode.listMode ? items.length : suggestions.length;
  const current = count ? Math.min(selected, count - 1) : -1;

  useEffect(() => inputRef.current?.focus(), []);

  // Answers for text that has changed meanwhile are dropped.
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

  const noMatch = <div className="palette-empty">{t("commandPalette.noMatch", { query: input })}</div>;

  return createPortal(
    <div
      ref={layerRef}
      className={`palette-overlay ${closing ? "modal-overlay-out" : "modal-overlay"}`}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) close();
      }}
    >
      <BackdropFilter />
      <div className="palette-panel" role="dialog" aria-modal="true" aria-label={t("sidebar.commandPalette")}>
        <PaletteHead
          inputRef={inputRef}
          badge={mode.action ? (mode.help ? t("commandPalette.help") : t("commandPalette.actions")) : null}
          input={input}
          listId={listId}
          activeId={current >= 0 ? rowId(current) : undefined}
          onInput={(value) => setText(withTypedSlash(input, value))}
          onKeyDown={onKeyDown}
          headerPin={headerPin}
          pinned={headerPin !== null && pins.includes(headerPin)}
          onTogglePin={togglePin}
        />

        {mode.completionMode && completion?.signature && (
          <PaletteSignature signature={completion.signature} activeArg={completion.activeArg} />
        )}

        <PaletteList ref={listRef} id={listId} onEscape={close}>
          {mode.completionMode ? (
            <SuggestionRows
              suggestions={suggestions}
              ready={ready}
              current={current}
              noMatch={noMatch}
              rowId={rowId}
              onHover={setSelected}
              onAccept={accept}
            />
          ) : (
            <CommandRows
              items={items}
              pins={pins}
              current={current}
              noMatch={noMatch}
              rowId={rowId}
              onHover={setSelected}
              onChoose={choose}
              onTogglePin={togglePin}
            />
          )}
        </PaletteList>

        <PaletteFoot completionMode={mode.completionMode} />
      </div>
    </div>,
    document.body,
  );
}

/** The blur of the window under the palette, as CSS's blur(4px) draws it, named by the palette's CSS. */
function BackdropFilter() {
  return (
    <svg className="palette-filters" aria-hidden="true" focusable="false">
      <filter id="palette-backdrop-blur" x="0" y="0" width="1" height="1" colorInterpolationFilters="sRGB">
        <feGaussianBlur stdDeviation="4" edgeMode="duplicate" />
      </filter>
    </svg>
  );
}
