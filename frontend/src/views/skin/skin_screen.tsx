// The skin page: the account's look on a live player, the library of presets with the default
// skins below it, and the preset editor fed by uploads one file at a time.
import { ChevronDown, ChevronRight, UserRound } from "lucide-react";
import { useRef } from "react";
import { toast } from "../../components/toasts";
import { useT } from "../../i18n";
import { SkinEditor } from "./skin_editor";
import { takeInputFiles } from "./skin_files";
import { editorKey } from "./skin_library_rules";
import { DefaultSkinSections, SkinPresetGrid } from "./skin_preset_grid";
import { SkinSidePanel } from "./skin_side_panel";
import { useSkinLibrary } from "./use_skin_library";
import "./skin.css";

export interface SkinScreenProps {
  accountId: string | null;
  username: string | null;
  onSkinApplied?: () => void;
}

export function SkinScreen({ accountId, username, onSkinApplied }: SkinScreenProps) {
  const t = useT();
  if (!accountId) {
    return (
      <div className="skin-screen skin-signin">
        <UserRound size={40} />
        <p>{t("skin.signInPrompt")}</p>
      </div>
    );
  }
  return <SkinLibrary accountId={accountId} username={username} onSkinApplied={onSkinApplied} />;
}

function SkinLibrary({ accountId, username, onSkinApplied }: SkinScreenProps & { accountId: string }) {
  const t = useT();
  const picker = useRef<HTMLInputElement>(null);
  const skins = useSkinLibrary({ accountId, username, onSkinApplied, pickFiles: () => picker.current?.click() });
  const { state, dispatch, look } = skins;
  const { editor, error } = state;

  return (
    <div className="skin-screen">
      <h1 className="skin-title">{t("skin.title")}</h1>
      {error !== null && (
        <div className="skin-error" role="alert">
          {error}
        </div>
      )}
      <div className="skin-columns">
        <SkinSidePanel look={look} onEdit={(preset) => dispatch({ type: "presetOpened", preset })} onExport={skins.exportShown} />
        <section
          className={`skin-library${state.dragging ? " dragging" : ""}`}
          data-testid="skin-library"
          onDragOver={(event) => {
            if (!event.dataTransfer.types.includes("Files")) return;
            event.preventDefault();
            dispatch({ type: "dragging", dragging: true });
          }}
          onDragLeave={(event) => {
            if (!event.currentTarget.contains(event.relatedTarget as Node | null)) dispatch({ type: "dragging", dragging: false });
          }}
          onDrop={(event) => {
            event.preventDefault();
            dispatch({ type: "dragging", dragging: false });
            skins.takeFiles(Array.from(event.dataTransfer.files));
          }}
        >
          <button
            type="button"
            className="skin-section-title"
            aria-expanded={state.presetsOpen}
            onClick={() => dispatch({ type: "presetsToggled" })}
          >
            {state.presetsOpen ? <ChevronDown size={14} /> : <ChevronRight size={14} />}
            {t("skin.yourPresets")}
          </button>
          {state.presetsOpen && (
            <SkinPresetGrid
              look={look}
              profile={state.profile}
              busy={state.busy}
              onAdd={skins.addSkin}
              onOpen={(preset) => dispatch({ type: "presetOpened", preset })}
              onDuplicate={(preset) => skins.duplicate(preset.id, preset.name)}
              onDelete={(preset) => skins.remove(preset.id)}
              onApply={(preset) => void skins.apply(preset.id, preset.file)}
            />
          )}
          <DefaultSkinSections
            sections={state.sections}
            collapsed={state.collapsed}
            onToggle={(index) => dispatch({ type: "sectionToggled", index })}
            onChoose={(skin) => void skins.fromDefault(skin)}
          />
          <input
            ref={picker}
            type="file"
            accept="image/png,.png"
            multiple
            hidden
            data-testid="skin-upload-input"
            onChange={(event) => skins.takeFiles(takeInputFiles(event.currentTarget))}
          />
        </section>
      </div>
      {editor && (
        <SkinEditor
          key={editorKey(editor, state.queue.length)}
          accountId={accountId}
          target={editor}
          presets={look.presets}
          selectedId={look.selectedId}
          profile={state.profile}
          onClose={() => dispatch({ type: "editorClosed" })}
          onSaved={(applied) => {
            toast(applied ? t("skin.appliedSkinCape") : t("skin.savedPreset"), "success");
            if (applied) onSkinApplied?.();
            skins.reload();
          }}
          onError={skins.showError}
        />
      )}
    </div>
  );
}
