// The command palette: a keyboard-first dialog over the window. Plain text searches the command
// list; text starting with "/" is a command line with live completion; Enter runs it.
import { createPortal } from "react-dom";
import { withTypedSlash } from "../commands/palette_list";
import { useT } from "../i18n";
import type { CommandContext } from "../store/command_context";
import { useFocusLayer } from "../components/focus_layer";
import { useDelayedClose } from "../components/widgets/use_delayed_close";
import "./command_palette.css";
import { PaletteFoot, PaletteHead, PaletteSignature } from "./palette_frame";
import { CommandRows, PaletteList, SuggestionRows } from "./palette_rows";
import { usePalette } from "./use_palette";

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
  const layerRef = useFocusLayer("palette");
  const palette = usePalette(context, close);
  const { input, mode, pins, completion, suggestions, ready, current, listId, rowId } = palette;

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
          inputRef={palette.inputRef}
          badge={mode.action ? (mode.help ? t("commandPalette.help") : t("commandPalette.actions")) : null}
          input={input}
          listId={listId}
          activeId={current >= 0 ? rowId(current) : undefined}
          onInput={(value) => palette.setText(withTypedSlash(input, value))}
          onKeyDown={palette.onKeyDown}
          headerPin={palette.headerPin}
          pinned={palette.headerPin !== null && pins.includes(palette.headerPin)}
          onTogglePin={palette.togglePin}
        />

        {mode.completionMode && completion?.signature && (
          <PaletteSignature signature={completion.signature} activeArg={completion.activeArg} />
        )}

        <PaletteList ref={palette.listRef} id={listId} onEscape={close}>
          {mode.completionMode ? (
            <SuggestionRows
              suggestions={suggestions}
              ready={ready}
              current={current}
              noMatch={noMatch}
              rowId={rowId}
              onHover={palette.setSelected}
              onAccept={palette.accept}
            />
          ) : (
            <CommandRows
              items={palette.items}
              pins={pins}
              current={current}
              noMatch={noMatch}
              rowId={rowId}
              onHover={palette.setSelected}
              onChoose={palette.choose}
              onTogglePin={palette.togglePin}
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
