// The Import tab: instances found in other launchers, copied into new instances.
import { Check, Package } from "lucide-react";
import { useEffect, useState } from "react";
import * as api from "../../api";
import type { ImportableInstance } from "../../api/commands.generated";
import type { Instance } from "../../api/types";
import { useT } from "../../i18n";
import { failureText } from "../../api/failure_text";

/** An instance another launcher keeps, as `scan_importable` finds it. */
export type Importable = ImportableInstance;

export const importKey = (entry: Importable) => `${entry.source}:${entry.key}`;

/** The instance to select after an import: the last one created, or none. */
export function lastCreated(answer: readonly Instance[]): Instance | null {
  return answer.at(-1) ?? null;
}

export interface ImportTabProps {
  busy: boolean;
  setBusy: (busy: boolean) => void;
  onCreated: (instance: Instance) => void;
  onError: (text: string) => void;
}

export function ImportTab({ busy, setBusy, onCreated, onError }: ImportTabProps) {
  const t = useT();
  const [found, setFound] = useState<Importable[] | null>(null);
  const [scanning, setScanning] = useState(false);
  const [selected, setSelected] = useState<ReadonlySet<string>>(new Set());

  useEffect(() => {
    if (found !== null || scanning) return;
    setScanning(true);
    api
      .scanImportable()
      .then((answer) => setFound(answer))
      .catch((failure) => {
        setFound([]);
        onError(failureText(failure));
      })
      .finally(() => setScanning(false));
  }, [found, scanning, onError]);

  const list = found ?? [];
  const allSelected = list.length > 0 && list.every((entry) => selected.has(importKey(entry)));
  const toggle = (key: string) =>
    setSelected((current) => {
      const next = new Set(current);
      if (!next.delete(key)) next.add(key);
      return next;
    });

  const run = () => {
    setBusy(true);
    api
      .importExternal([...selected])
      .then((answer) => {
        const instance = lastCreated(answer);
        if (instance) onCreated(instance);
      })
      .catch((failure) => onError(failureText(failure)))
      .finally(() => setBusy(false));
  };

  return (
    <div className="add-instance-tab">
      <p className="add-instance-text">{t("addInstance.importDesc")}</p>
      {scanning || found === null ? (
        <p className="add-instance-muted">{t("addInstance.scanning")}</p>
      ) : list.length === 0 ? (
        <p className="add-instance-muted">{t("addInstance.noImports")}</p>
      ) : (
        <>
          <div className="add-instance-row add-instance-import-head">
            <span>{t("addInstance.foundSelected", { found: list.length, selected: selected.size })}</span>
            <button
              type="button"
              className="btn btn-ghost btn-sm"
              onClick={() => setSelected(allSelected ? new Set() : new Set(list.map(importKey)))}
            >
              {allSelected ? t("addInstance.clearAll") : t("addInstance.selectAll")}
            </button>
          </div>
          <div className="add-instance-import-list">
            {list.map((entry) => {
              const key = importKey(entry);
              const on = selected.has(key);
              return (
                <button
                  key={key}
                  type="button"
                  role="checkbox"
                  aria-checked={on}
                  className={on ? "add-instance-import-row chosen" : "add-instance-import-row"}
                  onClick={() => toggle(key)}
                >
                  <span className="add-instance-check" aria-hidden="true">
                    {on && <Check size={12} />}
                  </span>
                  {entry.icon ? (
                    <img className="add-instance-import-icon" src={entry.icon} alt="" />
                  ) : (
                    <Package className="add-instance-import-icon" size={20} aria-hidden="true" />
                  )}
                  <span className="add-instance-import-text">
                    <span className="add-instance-import-name">{entry.name}</span>
                    <span className="add-instance-muted">{[entry.loader, entry.minecraft].filter(Boolean).join(" · ")}</span>
                  </span>
                  {entry.group && <span className="add-instance-chip">{entry.group}</span>}
                  <span className="add-instance-source">{entry.source.toUpperCase()}</span>
                </button>
              );
            })}
          </div>
        </>
      )}
      <div className="add-instance-actions">
        <button type="button" className="btn vizad-btn" disabled={busy || selected.size === 0} onClick={run}>
          {selected.size === 0 ? t("addInstance.importSelectedNone") : t("addInstance.importSelected", { count: selected.size })}
        </button>
      </div>
    </div>
  );
}
