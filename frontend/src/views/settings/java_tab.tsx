// The Java tab: the default Java policy, the system Java, the managed runtimes and their download.
import { useCallback, useEffect, useRef, useState } from "react";
import * as api from "../../api";
import { toast } from "../../components/toasts";
import { TwoColumnLayout } from "../../components/widgets";
import { useT } from "../../i18n";
import { plainErrorLine } from "../../api/plain_error";
import { failureText } from "../../api/failure_text";
import {
  cachedRuntimes,
  cachedStatus,
  rememberRuntimes,
  rememberStatus,
  type RuntimeChoice,
  type JavaStatus,
} from "./java_data";
import { JavaPolicySection } from "./java_policy_section";
import { JavaRuntimesSection } from "./java_runtimes_section";
import type { TabProps } from "./settings_props";
import { resetSection } from "./settings_rules";

export function JavaTab({ settings, defaults, save, reset, resetCount, instanceId }: TabProps & { instanceId: string | null }) {
  const t = useT();
  const [runtimes, setRuntimes] = useState<RuntimeChoice[] | null>(cachedRuntimes);
  const [status, setStatus] = useState<JavaStatus | null>(() => (instanceId ? cachedStatus(instanceId) : null));
  // The skeleton shows only on a first load; the rescan icon turns on every load.
  const [statusLoading, setStatusLoading] = useState(false);
  const [statusBusy, setStatusBusy] = useState(false);
  const [downloading, setDownloading] = useState<number | null>(null);
  const shownInstance = useRef(instanceId);
  shownInstance.current = instanceId;

  const loadRuntimes = useCallback(async () => {
    try {
      const list = await api.listJavaRuntimes();
      rememberRuntimes(list);
      setRuntimes(list);
    } catch {
      // The list keeps its previous contents.
    }
  }, []);

  const loadStatus = useCallback(async () => {
    const id = shownInstance.current;
    if (id === null) return;
    const cached = cachedStatus(id);
    setStatus(cached);
    // A cached status is shown at once; only a first load shows the loading state.
    setStatusLoading(cached === null);
    setStatusBusy(true);
    try {
      const next = await api.javaInfo(id);
      rememberStatus(id, next);
      if (shownInstance.current === id) setStatus(next);
    } catch {
      // The placeholders stay.
    } finally {
      if (shownInstance.current === id) {
        setStatusLoading(false);
        setStatusBusy(false);
      }
    }
  }, []);

  const refresh = useCallback(() => {
    void loadRuntimes();
    void loadStatus();
  }, [loadRuntimes, loadStatus]);

  // Two frames after the tab shows, so that it is painted before anything is asked.
  useEffect(() => {
    if (!api.isDesktopShell()) return;
    let second = 0;
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(refresh);
    });
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
    };
  }, [refresh, instanceId]);

  const download = async (major: number) => {
    if (downloading !== null) return;
    setDownloading(major);
    try {
      await api.downloadJava(major);
      toast(t("settings.java.downloadedToast", { major }), "success");
      await loadRuntimes();
    } catch (failure) {
      // The back end wraps the runtime's failure as a modpack error; what failed is the Java download.
      const exact = failureText(failure);
      const plain = plainErrorLine(exact, t);
      const detail = plain ?? exact.replace(/^modpack error: /, "");
      toast(t("settings.java.downloadFailedToast", { major, detail }), "error", plain !== null ? exact : undefined);
    } finally {
      setDownloading(null);
    }
  };

  const remove = async (path: string) => {
    try {
      await api.deleteJavaRuntime(path);
      toast(t("settings.java.runtimeDeleted"), "info");
      await loadRuntimes();
    } catch (failure) {
      toast(failureText(failure), "error");
    }
  };

  return (
    <TwoColumnLayout>
      <JavaPolicySection
        settings={settings}
        save={save}
        resetCount={resetCount}
        onReset={defaults ? () => reset(resetSection(settings, defaults, "java")) : undefined}
        status={status}
        statusBusy={statusBusy}
        onRescan={refresh}
      />
      <JavaRuntimesSection
        runtimes={runtimes}
        status={status}
        statusLoading={statusLoading}
        downloading={downloading}
        onDownload={(major) => void download(major)}
        onRemove={(path) => void remove(path)}
      />
    </TwoColumnLayout>
  );
}
