// The palette's frame around its list: the input with its badge and pin star, the signature of the
// command being typed, and the key hints at the foot.
import { Search, Star } from "lucide-react";
import type { KeyboardEvent, Ref } from "react";
import type { CompletionInfo } from "../commands/types";
import { useT } from "../i18n";

export function PaletteHead(props: {
  inputRef: Ref<HTMLInputElement>;
  /** The mode's badge before the input, if any. */
  badge: string | null;
  input: string;
  listId: string;
  activeId: string | undefined;
  onInput: (value: string) => void;
  onKeyDown: (event: KeyboardEvent<HTMLInputElement>) => void;
  /** The command line the star pins, when the text names one. */
  headerPin: string | null;
  pinned: boolean;
  onTogglePin: (pin: string) => void;
}) {
  const t = useT();
  const { headerPin, pinned } = props;
  return (
    <div className="palette-head">
      <Search size={16} className="palette-search-icon" aria-hidden="true" />
      {props.badge && <span className="palette-badge">{props.badge}</span>}
      <input
        ref={props.inputRef}
        className="palette-input"
        role="combobox"
        aria-expanded="true"
        aria-controls={props.listId}
        aria-autocomplete="list"
        aria-activedescendant={props.activeId}
        value={props.input}
        placeholder={t("commandPalette.searchPlaceholder")}
        spellCheck={false}
        autoCapitalize="off"
        autoComplete="off"
        autoCorrect="off"
        onChange={(event) => props.onInput(event.target.value)}
        onKeyDown={props.onKeyDown}
      />
      {headerPin && (
        <button
          type="button"
          className={`palette-star${pinned ? " pinned" : ""}`}
          title={pinned ? t("commandPalette.unpinCommand") : t("commandPalette.pinCommand")}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => props.onTogglePin(headerPin)}
        >
          <Star size={14} aria-hidden="true" />
        </button>
      )}
      <span className="palette-keyhint">
        <kbd>Ctrl</kbd> K
      </span>
    </div>
  );
}

export function PaletteSignature({
  signature,
  activeArg,
}: {
  signature: NonNullable<CompletionInfo["signature"]>;
  activeArg: CompletionInfo["activeArg"];
}) {
  const t = useT();
  return (
    <div className="palette-signature">
      <div className="palette-signature-line">
        <span>/{signature.path.join(" ")}</span>
        {signature.args.map((arg) => (
          <span key={arg.label} className={arg.active ? "active" : undefined}>
            {arg.label}
          </span>
        ))}
      </div>
      <div className="palette-signature-help">
        {activeArg && !activeArg.isFlag
          ? `${activeArg.name} ${activeArg.required ? t("commandPalette.required") : t("commandPalette.optional")}${
              activeArg.description ? ` - ${activeArg.description}` : ""
            }`
          : signature.summary}
      </div>
    </div>
  );
}

export function PaletteFoot({ completionMode }: { completionMode: boolean }) {
  const t = useT();
  return (
    <div className="palette-foot">
      <span>
        <kbd>↑</kbd>
        <kbd>↓</kbd> {t("commandPalette.navigate")}
      </span>
      {completionMode ? (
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
  );
}
