// The Java tab: the default Java policy, the system Java, the managed runtimes and their download.
import { useState } from "react";
import * as api from "../../api";
import { toast } from "../../components/toasts";
import { TwoColumnLayout } from "../../components/widgets";
import { useT } from "../../i18n";
import { plainErrorLine } from "../../api/plain_error";
import { failureText } from "../../api/failure_text";
import { JavaPolicySection } from "./java_policy_section";
import { JavaRuntimesSection } from "./java_runtimes_section";
import type { TabProps } from "./settings_props";
import { resetSection } from "./settings_rules";
import { useJavaData } from "./use_java_data";

export function JavaTab({ settings, defaults, save, reset, resetCount, instanceId }: TabProps & { instanceId: string | null }) {
  const t = useT();
  const { runtimes, status, statusLoading, statusBusy, loadRuntimes, refresh } = useJavaData(instanceId);
  const [downloading, setDownloading] = useState<number | null>(null);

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
