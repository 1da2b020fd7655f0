// The name of a saved configuration, asked before saving it or renaming it.
import { useId, useState } from "react";
import { FrameDialog } from "../../components/frame_dialog";
import { useT } from "../../i18n";

const k = "instanceSettings.export.modal.";

export interface NamePromptProps {
  title: string;
  initial: string;
  packName: string;
  onCancel: () => void;
  onConfirm: (name: string) => void;
}

export function NamePrompt({ title, initial, packName, onCancel, onConfirm }: NamePromptProps) {
  const t = useT();
  const titleId = useId();
  const fieldId = useId();
  const [name, setName] = useState(initial);
  const allowed = name.trim() !== "" || packName.trim() !== "";
  const confirm = () => {
    if (allowed) onConfirm(name);
  };
  return (
    <FrameDialog closing={false} labelledBy={titleId} width={400} layer="top" onDismiss={onCancel}>
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title">
          {title}
        </h2>
      </div>
      <div className="dialog-body">
        <label className="field-label" htmlFor={fieldId}>
          {t(k + "saveConfigName")}
        </label>
        <input
          id={fieldId}
          type="text"
          className="text-input"
          autoFocus
          value={name}
          onChange={(event) => setName(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") confirm();
          }}
        />
      </div>
      <div className="dialog-actions">
        <button type="button" className="btn btn-ghost" onClick={onCancel}>
          {t(k + "cancel")}
        </button>
        <button type="button" className="btn btn-primary" disabled={!allowed} onClick={confirm}>
          {t(k + "saveConfig")}
        </button>
      </div>
    </FrameDialog>
  );
}
