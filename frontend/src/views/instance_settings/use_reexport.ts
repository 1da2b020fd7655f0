// A saved export run again under a progress toast of its own key: its row waits while it runs,
// and the outcome shows as a toast with the file's path or the failure.
import { useState } from "react";
import * as api from "../../api";
import { failureText } from "../../api/failure_text";
import { dismissToast, progressToast, toast } from "../../components/toasts";
import { useT } from "../../i18n";

export function useReexport(instanceId: string) {
  const t = useT();
  const [running, setRunning] = useState<ReadonlySet<string>>(new Set());

  const reexport = async (config: { id: string }) => {
    const key = `export:${instanceId}:${config.id}`;
    setRunning((held) => new Set(held).add(config.id));
    progressToast(key, t("instanceSettings.export.exportingToast"), null);
    try {
      const path = await api.runExportConfig(instanceId, config.id);
      dismissToast(key);
      toast(t("instanceSettings.export.exportedToast", { path: String(path) }), "success");
    } catch (failure) {
      dismissToast(key);
      toast(failureText(failure), "error");
    } finally {
      setRunning((held) => {
        const next = new Set(held);
        next.delete(config.id);
        return next;
      });
    }
  };
  return { running, reexport };
}
