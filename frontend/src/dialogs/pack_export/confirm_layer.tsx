// A confirmation over the export dialog: a title, a text, an optional list, and two buttons.
import { useId, type ReactNode } from "react";
import { FrameDialog } from "../../components/frame_dialog";

export interface ConfirmLayerProps {
  title: string;
  body: string;
  items?: readonly string[];
  keepLabel: string;
  confirmLabel: string;
  onKeep: () => void;
  onConfirm: () => void;
  children?: ReactNode;
}

export function ConfirmLayer({ title, body, items, keepLabel, confirmLabel, onKeep, onConfirm }: ConfirmLayerProps) {
  const titleId = useId();
  return (
    <FrameDialog closing={false} labelledBy={titleId} width={420} layer="top" onDismiss={onKeep}>
      <div className="dialog-head">
        <h2 id={titleId} className="dialog-title">
          {title}
        </h2>
      </div>
      <div className="dialog-body">
        <p>{body}</p>
        {items && items.length > 0 && (
          <ul className="pack-export-losses">
            {items.map((item) => (
              <li key={item}>{item}</li>
            ))}
          </ul>
        )}
      </div>
      <div className="dialog-actions">
        <button type="button" className="btn btn-ghost" onClick={onKeep}>
          {keepLabel}
        </button>
        <button type="button" className="btn btn-danger" onClick={onConfirm}>
          {confirmLabel}
        </button>
      </div>
    </FrameDialog>
  );
}
