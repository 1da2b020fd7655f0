// A card's picture: the rendered front, turning to the back on hover; a spinner until both exist.
import { Check, Copy, Loader2, Trash2 } from "lucide-react";
import { useEffect, useState } from "react";
import { useT } from "../../i18n";
import { finishedPreview, requestPreview, type Preview, type PreviewRequest } from "./previews";

export function PreviewPicture({ request }: { request: PreviewRequest }) {
  const [preview, setPreview] = useState<Preview | undefined>(() => finishedPreview(request));
  const { texture, model, cape } = request;

  useEffect(() => {
    let live = true;
    setPreview(finishedPreview({ texture, model, cape }));
    // A preview that cannot be rendered keeps its spinner.
    requestPreview({ texture, model, cape }).then(
      (done) => live && setPreview(done),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [texture, model, cape]);

  if (!preview) {
    return (
      <div className="skin-preview skin-preview-wait">
        <Loader2 size={20} className="spin" />
      </div>
    );
  }
  return (
    <div className="skin-preview">
      <div className="skin-preview-flip">
        <img className="skin-preview-face" src={preview.front} alt="" draggable={false} />
        <img className="skin-preview-face skin-preview-back" src={preview.back} alt="" draggable={false} />
      </div>
    </div>
  );
}

export interface PresetCardProps {
  name: string;
  request: PreviewRequest;
  selected: boolean;
  onOpen: () => void;
  onDuplicate: () => void;
  onDelete: () => void;
  onApply: () => void;
}

export function PresetCard({ name, request, selected, onOpen, onDuplicate, onDelete, onApply }: PresetCardProps) {
  const t = useT();
  // The card's own buttons do their thing, not the card's press.
  const only = (action: () => void) => (event: { stopPropagation(): void }) => {
    event.stopPropagation();
    action();
  };
  // A press on the card edits the preset by pointer; its Edit button does so by keyboard.
  return (
    <div className={`skin-card${selected ? " selected" : ""}`} title={name} data-testid="skin-preset" onClick={onOpen}>
      <PreviewPicture request={request} />
      {selected && (
        <span className="skin-ribbon">
          <Check size={12} /> {t("instances.selected")}
        </span>
      )}
      <div className="skin-card-tools">
        <button type="button" className="icon-btn" title={t("skin.duplicatePreset")} aria-label={t("skin.duplicatePreset")} onClick={only(onDuplicate)}>
          <Copy size={14} />
        </button>
        {!selected && (
          <button type="button" className="icon-btn" title={t("skin.deletePreset")} aria-label={t("common.deleteNamed", { name })} onClick={only(onDelete)}>
            <Trash2 size={14} />
          </button>
        )}
      </div>
      <div className="skin-card-actions">
        <button type="button" className="btn btn-secondary btn-sm" onClick={only(onOpen)}>
          {t("common.edit")}
        </button>
        <button type="button" className="btn vizad-btn btn-sm" onClick={only(onApply)}>
          {selected ? t("skin.reapply") : t("skin.apply")}
        </button>
      </div>
      <span className="skin-card-name">{name}</span>
    </div>
  );
}
