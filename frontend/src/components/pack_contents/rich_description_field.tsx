// A one-line description field; with formatting, a button opens a larger editor over the page.
import { Maximize2, X } from "lucide-react";
import { useEffect, useId, useState } from "react";
import { useT } from "../../i18n";
import { FrameDialog } from "../frame_dialog";
import { RichTextEditor } from "./rich_text_editor";

export interface RichDescriptionFieldProps {
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  rich: boolean;
}

const k = "instanceSettings.export.modal.";

function ExpandedEditor({ value, onChange, placeholder, onClose }: Omit<RichDescriptionFieldProps, "rich"> & { onClose: () => void }) {
  const t = useT();
  const titleId = useId();
  useEffect(() => {
    // Caught before every other Escape handler, so the dialog beneath stays open.
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape") return;
      event.stopPropagation();
      event.preventDefault();
      onClose();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [onClose]);
  return (
    <FrameDialog closing={false} labelledBy={titleId} width={560} layer="top" onDismiss={onClose}>
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title">
          {t(k + "descEditorTitle")}
        </h2>
        <button type="button" className="icon-btn" aria-label={t("common.close")} onClick={onClose}>
          <X size={16} aria-hidden="true" />
        </button>
      </div>
      <div className="dialog-body">
        <RichTextEditor value={value} onChange={onChange} placeholder={placeholder} rich rows={9} />
        <p className="field-hint">{t(k + "allowedTagsHint")}</p>
      </div>
      <div className="dialog-actions">
        <button type="button" className="btn btn-primary" onClick={onClose}>
          {t(k + "done")}
        </button>
      </div>
    </FrameDialog>
  );
}

export function RichDescriptionField({ value, onChange, placeholder, rich }: RichDescriptionFieldProps) {
  const t = useT();
  const [expanded, setExpanded] = useState(false);
  return (
    <div className="rich-field">
      <input
        type="text"
        className="text-input"
        value={value}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
      />
      {rich && (
        <button
          type="button"
          className="icon-btn"
          title={t(k + "fmt_expand")}
          aria-label={t(k + "fmt_expand")}
          onClick={() => setExpanded(true)}
        >
          <Maximize2 size={14} aria-hidden="true" />
        </button>
      )}
      {expanded && (
        <ExpandedEditor value={value} onChange={onChange} placeholder={placeholder} onClose={() => setExpanded(false)} />
      )}
    </div>
  );
}
