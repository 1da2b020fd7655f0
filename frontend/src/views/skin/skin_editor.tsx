// The preset dialog: a new preset from a seed, or an existing one edited; saving an edit of the
// selected preset applies it as well.
import { Loader2, X } from "lucide-react";
import { useId, useRef, useState } from "react";
import * as api from "../../api";
import { FrameDialog } from "../../components/frame_dialog";
import { textureAddress } from "../../components/texture_address";
import { inputClass, useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";
import { CapeFront } from "./cape_tile";
import { PlayerViewer } from "./player_viewer";
import type { ProfileLook, SkinModel, SkinPreset } from "./skin_data";
import { readSkinFile, takeInputFiles, type Seed } from "./skin_files";
import { nameProblem, withVersion } from "./skin_names";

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
  const [preview, setPreview] = useState<string | null>(editing ? api.fileSrc(editing.file) : (seed?.preview ?? null));
  const [replaced, setReplaced] = useState<Uint8Array | null>(null);
  const [saving, setSaving] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);

  const problem = nameProblem(name, presets, editing?.id ?? null);
  const showProblem = problem !== null && name.trim() !== "";
  const appliesOnSave = editing !== null && editing.id === selectedId;
  const capes = profile?.capes ?? [];
  const capeUrl = capes.find((cape) => cape.id === capeId)?.url ?? null;

  const replaceTexture = async (input: HTMLInputElement) => {
    const [file] = takeInputFiles(input);
    if (!file) return;
    try {
      const read = await readSkinFile(file);
      setReplaced(read.bytes);
      setPreview(read.preview);
    } catch (failure) {
      onError(failureText(failure));
    }
  };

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
        <div className="skin-editor-fields">
          <label className="field">
            <span className="field-label">{t("instanceSettings.details.name")}</span>
            <input
              className={`${inputClass}${showProblem ? " skin-name-invalid" : ""}`}
              value={name}
              placeholder={t("skin.namePlaceholder")}
              aria-invalid={showProblem}
              onChange={(event) => setName(event.target.value)}
            />
            {showProblem && (
              <span className="field-hint text-danger">{problem === "empty" ? t("skin.enterName") : t("skin.nameUsed")}</span>
            )}
          </label>
          <div className="field">
            <span className="field-label">{t("skin.texture")}</span>
            <button type="button" className="btn btn-secondary btn-sm" onClick={() => fileInput.current?.click()}>
              {t("skin.replaceTexture")}
            </button>
            <input
              ref={fileInput}
              type="file"
              accept="image/png,.png"
              hidden
              data-testid="skin-replace-input"
              onChange={(event) => void replaceTexture(event.currentTarget)}
            />
          </div>
          <div className="field">
            <span className="field-label">{t("skin.armStyle")}</span>
            <div className="skin-chips">
              {(["classic", "slim"] as const).map((value) => (
                <button
                  key={value}
                  type="button"
                  className={`skin-chip${model === value ? " active" : ""}`}
                  aria-pressed={model === value}
                  onClick={() => setModel(value)}
                >
                  {value === "classic" ? t("skin.wide") : t("skin.slim")}
                </button>
              ))}
            </div>
          </div>
          <div className="field">
            <span className="field-label">{t("skin.cape")}</span>
            <div className="skin-capes">
              <button
                type="button"
                className={`skin-cape-tile${capeId === null ? " active" : ""}`}
                aria-pressed={capeId === null}
                onClick={() => setCapeId(null)}
              >
                {t("skin.none")}
              </button>
              {capes.map((cape) => (
                <button
                  key={cape.id}
                  type="button"
                  title={cape.name}
                  aria-label={cape.name}
                  className={`skin-cape-tile${capeId === cape.id ? " active" : ""}`}
                  aria-pressed={capeId === cape.id}
                  onClick={() => setCapeId(cape.id)}
                >
                  <CapeFront url={textureAddress(cape.url)} />
                </button>
              ))}
            </div>
            {capes.length === 0 && <p className="field-hint">{t("skin.noCapes")}</p>}
          </div>
        </div>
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
