// The preset dialog: a new preset from a seed, or an existing one edited; saving an edit of the
// selected preset applies it as well.
import { Loader2, X } from "lucide-react";
import { useId, useState } from "react";
import * as api from "../../api";
import { FrameDialog } from "../../components/frame_dialog";
import { textureAddress } from "../../components/texture_address";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { PlayerViewer } from "./player_viewer";
import type { ProfileLook, SkinModel, SkinPreset } from "./skin_data";
import { SkinEditorFields } from "./skin_editor_fields";
import type { Seed } from "./skin_files";
import { nameProblem, withVersion } from "./skin_names";
import { useTextureChoice } from "./use_texture_choice";

export type EditorTarget = { kind: "new"; seed: Seed } | { kind: "edit"; preset: SkinPreset };

export interface SkinEditorProps {
  accountId: string;
  target: EditorTarget;
  presets: readonly SkinPreset[];
  selectedId: string | null;
  profile: ProfileLook | null;
  /** After the fade, saved or cancelled. */
  onClose: () => void;
  /** After a save; `applied` when the preset was also applied. */
  onSaved: (applied: boolean, preset: { id: string; file: string }) => void;
  onError: (text: string) => void;
}

export function SkinEditor({ accountId, target, presets, selectedId, profile, onClose, onSaved, onError }: SkinEditorProps) {
  const t = useT();
  const titleId = useId();
  const { closing, close } = useDelayedClose(onClose);
  const editing = target.kind === "edit" ? target.preset : null;
  const seed = target.kind === "new" ? target.seed : null;
  const [name, setName] = useState(editing?.name ?? seed?.name ?? "");
  const [model, setModel] = useState<SkinModel>(editing?.model ?? seed?.model ?? "classic");
  const [capeId, setCapeId] = useState<string | null>(editing?.cape_id ?? seed?.capeId ?? null);
  const { preview, replaced, replace: replaceTexture } = useTextureChoice(
    () => (editing ? api.fileSrc(editing.file) : (seed?.preview ?? null)),
    onError,
  );
  const [saving, setSaving] = useState(false);

  const problem = nameProblem(name, presets, editing?.id ?? null);
  const showProblem = problem !== null && name.trim() !== "";
  const appliesOnSave = editing !== null && editing.id === selectedId;
  const capes = profile?.capes ?? [];
  const capeUrl = capes.find((cape) => cape.id === capeId)?.url ?? null;

  const save = async () => {
    if (problem !== null || saving) return;
    setSaving(true);
    const trimmed = name.trim();
    try {
      let saved: { id: string; file: string };
      if (editing) {
        saved = await api.updatePreset(accountId, editing.id, trimmed, model, capeId, replaced);
      } else {
        const texture = replaced ? { data: replaced } : seed!.texture;
        saved = await api.createPreset(accountId, trimmed, model, capeId, texture);
      }
      if (appliesOnSave) {
        await api.applySavedSkin(accountId, saved.id);
        if (saved.file) api.setFaceTexture(accountId, withVersion(api.fileSrc(saved.file)));
      }
      onSaved(appliesOnSave, saved);
      close();
    } catch (failure) {
      onError(failureText(failure));
    } finally {
      setSaving(false);
    }
  };

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={640}>
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title">
          {editing ? t("skin.editSkin") : t("skin.newSkin")}
        </h2>
        <button type="button" className="icon-btn" aria-label={t("common.close")} onClick={close}>
          <X size={16} />
        </button>
      </div>
      <div className="dialog-body skin-editor">
        <div className="skin-editor-viewer">
          <PlayerViewer
            key={`${preview ?? ""}|${model}`}
            texture={preview ? textureAddress(preview) : null}
            model={model}
            cape={capeUrl ? textureAddress(capeUrl) : null}
            width={210}
            height={300}
          />
          <p className="skin-hint">{t("skin.dragToRotate")}</p>
        </div>
        <SkinEditorFields
          name={name}
          onName={setName}
          problem={problem}
          showProblem={showProblem}
          onReplaceTexture={(input) => void replaceTexture(input)}
          model={model}
          onModel={setModel}
          capes={capes}
          capeId={capeId}
          onCape={setCapeId}
        />
      </div>
      <div className="dialog-actions skin-editor-actions">
        <p className="skin-hint">{appliesOnSave ? t("skin.selectedHint") : t("skin.presetHint")}</p>
        <button type="button" className="btn btn-ghost" onClick={close}>
          {t("common.cancel")}
        </button>
        <button type="button" className="btn vizad-btn" disabled={problem !== null || saving} onClick={() => void save()}>
          {saving && <Loader2 size={14} className="spin" />}
          {appliesOnSave ? t("skin.saveApply") : t("common.save")}
        </button>
      </div>
    </FrameDialog>
  );
}
