// The command palette: a keyboard-first dialog over the window. Plain text searches the command
// list; text starting with "/" is a command line with live completion; Enter runs it.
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
  Search,
  Server,
  Settings,
  Shirt,
  Star,
  Terminal,
  UserRound,
  type LucideIcon,
} from "lucide-react";
import { useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from "react";
import { createPortal } from "react-dom";
import { completeCommandLine } from "../commands/complete";
import { groupTitle } from "../commands/command_words";
import {
  applyCompletion,
  isReady,
  paletteItems,
  paletteMode,
  paletteSections,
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

export { applyCompletion, fuzzyScore } from "../commands/palette_list";

export interface CommandPaletteProps {
  open: boolean;
  /** Called once, after the exit animation. */
  onClose: () => void;
  context: CommandContext;
}

const exitDelay = 140;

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

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const step = (delta: number) => {
      event.preventDefault();
      if (count) setSelected((Math.max(current, 0) + delta + count) % count);
    };
    if (event.key === "Escape") {
      event.preventDefault();
      // The root's Escape would otherwise leave the play view.
      event.stopPropagation();
      close();
    } else if (event.key === "ArrowDown") {
      step(1);
    } else if (event.key === "ArrowUp") {
      step(-1);
    } else if (mode.listMode) {
      if (event.key === "Enter") {
        event.preventDefault();
        if (current >= 0) choose(items[current]);
      }
    } else if (event.key === "Tab" || event.key === "ArrowRight") {
      if (current < 0) return;
      event.preventDefault();
      accept(suggestions[current]);
    } else if (event.key === "Enter") {
      event.preventDefault();
      // With ";" the runner reports what a command lacks.
      if (ready || mode.trimmed.includes(";")) runLine(mode.trimmed);
      else if (current >= 0) accept(suggestions[current]);
    }
  };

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
      <div className="palette-panel" role="dialog" aria-modal="true" aria-label={t("sidebar.commandPalette")}>
        <div className="palette-head">
          <Search size={16} className="palette-search-icon" aria-hidden="true" />
          {mode.action && <span className="palette-badge">{mode.help ? t("commandPalette.help") : t("commandPalette.actions")}</span>}
          <input
            ref={inputRef}
            className="palette-input"
            role="combobox"
            aria-expanded="true"
            aria-controls={listId}
            aria-autocomplete="list"
            aria-activedescendant={current >= 0 ? rowId(current) : undefined}
            value={input}
            placeholder={t("commandPalette.searchPlaceholder")}
            spellCheck={false}
            autoCapitalize="off"
            autoComplete="off"
            autoCorrect="off"
            onChange={(event) => setText(withTypedSlash(input, event.target.value))}
            onKeyDown={onKeyDown}
          />
          {headerPin && (
            <button
              type="button"
              className={`palette-star${pins.includes(headerPin) ? " pinned" : ""}`}
              title={pins.includes(headerPin) ? t("commandPalette.unpinCommand") : t("commandPalette.pinCommand")}
              onMouseDown={(event) => event.preventDefault()}
              onClick={() => togglePin(headerPin)}
            >
              <Star size={14} aria-hidden="true" />
            </button>
          )}
          <span className="palette-keyhint">
            <kbd>Ctrl</kbd> K
          </span>
        </div>

        {mode.completionMode && completion?.signature && (
          <div className="palette-signature">
            <div className="palette-signature-line">
              <span>/{completion.signature.path.join(" ")}</span>
              {completion.signature.args.map((arg) => (
                <span key={arg.label} className={arg.active ? "active" : undefined}>
                  {arg.label}
                </span>
              ))}
            </div>
            <div className="palette-signature-help">
              {completion.activeArg && !completion.activeArg.isFlag
                ? `${completion.activeArg.name} ${completion.activeArg.required ? t("commandPalette.required") : t("commandPalette.optional")}${
                    completion.activeArg.description ? ` - ${completion.activeArg.description}` : ""
                  }`
                : completion.signature.summary}
            </div>
          </div>
        )}

        {/* In the tab order, so that the keyboard can scroll a long list too. */}
        <div
          id={listId}
          className="palette-body menu-scroll"
          ref={listRef}
          role="listbox"
          aria-label={t("commandPalette.results")}
          tabIndex={0}
          onKeyDown={(event) => {
            if (event.key !== "Escape") return;
            event.preventDefault();
            event.stopPropagation();
            close();
          }}
        >
          {mode.completionMode ? (
            suggestions.length === 0 ? (
              ready ? (
                <div className="palette-empty">
                  <CornerDownLeft size={14} aria-hidden="true" /> {t("commandPalette.pressEnter")}
                </div>
              ) : (
                noMatch
              )
            ) : (
              suggestions.map((suggestion, index) => (
                <div
                  key={`${suggestion.value}\u0001${index}`}
                  id={rowId(index)}
                  data-row={index}
                  role="option"
                  aria-selected={index === current}
                  className={`palette-row${index === current ? " selected" : ""}`}
                  onMouseMove={() => index !== current && setSelected(index)}
                  onMouseDown={(event) => event.preventDefault()}
                  onClick={() => accept(suggestion)}
                >
                  <ChevronRight size={14} className="palette-row-icon" aria-hidden="true" />
                  <span className="palette-row-label mono">{suggestion.label ?? suggestion.value}</span>
                  {suggestion.hint && <span className="palette-row-hint">{suggestion.hint}</span>}
                  {index === current && <kbd>tab</kbd>}
                </div>
              ))
            )
          ) : items.length === 0 ? (
            noMatch
          ) : (
            paletteSections(items).map((section) => (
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
                      onMouseMove={() => item.idx !== current && setSelected(item.idx)}
                      onMouseDown={(event) => event.preventDefault()}
                      onClick={() => choose(item)}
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
                          togglePin(item.pin);
                        }}
                      >
                        <Star size={13} aria-hidden="true" />
                      </button>
                    </div>
                  );
                })}
              </div>
            ))
          )}
        </div>

        <div className="palette-foot">
          <span>
            <kbd>↑</kbd>
            <kbd>↓</kbd> {t("commandPalette.navigate")}
          </span>
          {mode.completionMode ? (
            <>
              <span>
                <kbd>tab</kbd> {t("commandPalette.complete")}
              </span>
              <span>
                <kbd>↵</kbd> {t("commandPalette.run")}
              </span>
            </>
          ) : (
            <span>
              <kbd>↵</kbd> {t("commandPalette.select")}
            </span>
          )}
          <span>
            <Star size={11} aria-hidden="true" /> {t("commandPalette.pinHint")}
          </span>
          <span className="palette-foot-end">
            <kbd>/</kbd> {t("commandPalette.actionsHint")}
          </span>
        </div>
      </div>
    </div>,
    document.body,
  );
}
