// The choice of the user's own items to update; the modpack's items are never offered.
import { useId, useRef, useState } from "react";
import { FrameDialog } from "../../components/frame_dialog";
import { useDelayedClose } from "../../components/widgets";
import { useT } from "../../i18n";
import { displayName, projectKey } from "./content_rules";
import type { InstalledContent } from "./content_types";

export interface UpdateDialogProps {
  /** The updatable rows of the whole list, whatever the tab. */
  rows: readonly InstalledContent[];
  /** The chosen project keys; runs after the exit animation. */
  onConfirm: (keys: string[]) => void;
  onClose: () => void;
}

export function UpdateDialog({ rows, onConfirm, onClose }: UpdateDialogProps) {
  const t = useT();
  const titleId = useId();
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set(rows.map(projectKey)));
  const answer = useRef<string[] | null>(null);
  const { closing, close } = useDelayedClose(() => {
    if (answer.current) onConfirm(answer.current);
    onClose();
  });
  const toggle = (key: string) =>
    setSelected((current) => {
      const next = new Set(current);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
  const confirm = () => {
    if (closing) return;
    // In list order, each project once.
    answer.current = [...new Set(rows.map(projectKey))].filter((key) => selected.has(key));
    close();
  };
  const count = selected.size;

  return (
    <FrameDialog closing={closing} onDismiss={close} labelledBy={titleId} width={480}>
      <div className="dialog-head content-update-head">
        <h2 id={titleId} className="dialog-title">
          {t("mods.updateModsTitle")}
        </h2>
        <span className="content-update-links">
          <button type="button" className="content-link" onClick={() => setSelected(new Set(rows.map(projectKey)))}>
            {t("mods.selectAll")}
          </button>
          <button type="button" className="content-link" onClick={() => setSelected(new Set())}>
            {t("mods.none")}
          </button>
        </span>
      </div>
      <p className="dialog-body text-muted">{t("mods.updatePickDesc")}</p>
      <ul className="content-update-list menu-scroll">
        {rows.map((row) => {
          const key = projectKey(row);
          return (
            <li key={row.path}>
              <label className="content-update-row">
                <input type="checkbox" checked={selected.has(key)} onChange={() => toggle(key)} />
                <span className="content-update-name">{displayName(row)}</span>
                {row.version && <span className="font-mono text-muted">{row.version}</span>}
                <span className="content-update-source text-muted">{row.source.toUpperCase()}</span>
              </label>
            </li>
          );
        })}
      </ul>
      <div className="dialog-actions">
        <button type="button" className="btn btn-secondary" onClick={close}>
          {t("common.cancel")}
        </button>
        <button type="button" className="btn btn-primary" disabled={count === 0} onClick={confirm}>
          {t("mods.updateN", { n: count === 0 ? "" : count })}
        </button>
      </div>
    </FrameDialog>
  );
}
