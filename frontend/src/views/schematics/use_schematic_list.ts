// The instance's schematics: the list kept from earlier in the run at once, then `list_schematics`.
// Answers for an instance no longer shown are dropped; a failed load keeps the list shown.
import { useCallback, useEffect, useRef, useState } from "react";
import { listSchematics } from "../../api/schematics";
import { isDesktopShell } from "../../api/shell";
import { failureText } from "../../api/failure_text";
import { readSchematicList, type InstalledSchematic } from "./schematic_rules";

// The last list of each instance, for the rest of the run; never written to disk.
const lists = new Map<string, readonly InstalledSchematic[]>();

export interface SchematicList {
  /** Null until an answer for this instance is known. */
  rows: readonly InstalledSchematic[] | null;
  loading: boolean;
  error: string | null;
  setError(text: string | null): void;
  /** `keepError`: the reload that follows a failed change leaves its message standing. */
  reload(keepError?: boolean): void;
  /** Hides a row at once, before the command that removes it answers. */
  hide(path: string): void;
}

export function useSchematicList(instanceId: string): SchematicList {
  const [rows, setRows] = useState<readonly InstalledSchematic[] | null>(() => lists.get(instanceId) ?? null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const shownId = useRef(instanceId);
  shownId.current = instanceId;

  const [shownInstance, setShownInstance] = useState(instanceId);
  if (shownInstance !== instanceId) {
    setShownInstance(instanceId);
    setRows(lists.get(instanceId) ?? null);
    setError(null);
  }

  const reload = useCallback((keepError = false) => {
    if (!isDesktopShell()) {
      setRows([]);
      return;
    }
    setLoading(true);
    listSchematics(instanceId).then(
      (answer) => {
        const list = readSchematicList(answer);
        lists.set(instanceId, list);
        if (shownId.current !== instanceId) return;
        setRows(list);
        if (!keepError) setError(null);
        setLoading(false);
      },
      (failure) => {
        if (shownId.current !== instanceId) return;
        setError(failureText(failure));
        setLoading(false);
      },
    );
  }, [instanceId]);

  useEffect(() => reload(), [reload]);

  const hide = useCallback(
    (path: string) => setRows((current) => (current ? current.filter((row) => row.path !== path) : current)),
    [],
  );

  return { rows, loading, error, setError, reload, hide };
}
