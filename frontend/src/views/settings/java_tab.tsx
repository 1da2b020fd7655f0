// The Java tab: the default Java policy, the system Java, the managed runtimes and their download.
import { FolderOpen, Loader2, RefreshCw, Trash2 } from "lucide-react";
import { useCallback, useEffect, useRef, useState } from "react";
import * as api from "../../api";
import { toast } from "../../components/toasts";
import { Field, InfoRow, Section, Select, Skeleton, TwoColumnLayout } from "../../components/widgets";
import { useT } from "../../i18n";
import { plainErrorLine } from "../../api/plain_error";
import { failureText } from "../../api/failure_text";
import { BlurTextField } from "./blur_text_field";
import {
  cachedRuntimes,
  cachedStatus,
  downloadMajors,
  javaChoiceChange,
  javaChoiceShown,
  readRuntimes,
  readStatus,
  rememberRuntimes,
  rememberStatus,
  type JavaRuntime,
  type JavaStatus,
} from "./java_data";
import type { TabProps } from "./settings_props";
import { resetSection } from "./settings_rules";

export function JavaTab({ settings, defaults, save, reset, resetCount, instanceId }: TabProps & { instanceId: string | null }) {
  const t = useT();
  const [runtimes, setRuntimes] = useState<JavaRuntime[] | null>(cachedRuntimes);
  const [status, setStatus] = useState<JavaStatus | null>(() => (instanceId ? cachedStatus(instanceId) : null));
  // The skeleton shows only on a first load; the rescan icon turns on every load.
  const [statusLoading, setStatusLoading] = useState(false);
  const [statusBusy, setStatusBusy] = useState(false);
  const [downloading, setDownloading] = useState<number | null>(null);
  const shownInstance = useRef(instanceId);
  shownInstance.current = instanceId;

  const loadRuntimes = useCallback(async () => {
    try {
      const list = readRuntimes(await api.listJavaRuntimes());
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
      const next = readStatus(await api.javaInfo(id));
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

  const listed = status?.runtimes ?? [];
  const shown = javaChoiceShown(settings.java_policy, settings.java_path, listed.map((runtime) => runtime.path));
  // The path field's text: the stored path, unless that path is a listed runtime's (shown as its entry).
  const storedPath = typeof settings.java_path === "string" ? settings.java_path : "";
  const pathText = listed.some((runtime) => runtime.path === storedPath) ? "" : storedPath;
  const options = [
    { value: "auto", label: t("settings.java.auto") },
    ...(status?.system
      ? [{ value: "system", label: `${t("settings.java.systemJava")}${status.system.major !== null ? ` ${status.system.major}` : ""}` }]
      : []),
    ...listed.map((runtime) => ({ value: runtime.path, label: runtime.label })),
    { value: "custom", label: t("settings.java.custom") },
  ];

  const systemText = status?.system
    ? (status.system.version ?? t("settings.java.javaN", { n: status.system.major ?? "?" }))
    : t("settings.java.notFound");
  const majors = new Set((runtimes ?? []).map((runtime) => runtime.major));

  return (
    <TwoColumnLayout>
      <Section
        title={t("settings.java.policyTitle")}
        onReset={defaults ? () => reset(resetSection(settings, defaults, "java")) : undefined}
      >
        <Field label={t("settings.java.which")} hint={t("settings.java.whichHint")}>
          <Select<string>
            value={options.some((option) => option.value === shown) ? shown : null}
            ariaLabel={t("settings.java.which")}
            options={options}
            onChange={(choice) => save(javaChoiceChange(choice, pathText))}
          />
        </Field>
        {shown === "custom" && (
          <Field label={t("settings.java.execPath")}>
            <BlurTextField
              key={`java:${resetCount}:${pathText}`}
              mono
              stored={settings.java_path}
              placeholder={t("settings.java.pathPlaceholder")}
              ariaLabel={t("settings.java.execPath")}
              onSave={(value) => save({ java_policy: "custom", java_path: value })}
            />
          </Field>
        )}
        <button type="button" className="btn btn-ghost btn-sm settings-start" onClick={refresh}>
          <RefreshCw size={14} className={statusBusy ? "spin" : undefined} aria-hidden="true" />
          {t("settings.java.rescan")}
        </button>
      </Section>
      <Section title={t("settings.java.runtimesTitle")}>
        <InfoRow label={t("settings.java.systemJava")} value={statusLoading && status === null ? <Skeleton className="settings-skeleton-value" /> : systemText} />
        <Field label={t("settings.java.downloaded")}>
          {runtimes === null ? (
            <>
              <Skeleton className="settings-skeleton-row" />
              <Skeleton className="settings-skeleton-row" />
            </>
          ) : runtimes.length === 0 ? (
            <p className="settings-note">{t("settings.java.none")}</p>
          ) : (
            <ul className="settings-folders">
              {runtimes.map((runtime) => (
                <li key={runtime.path} className="settings-folder">
                  <span className="settings-folder-path" title={runtime.path}>
                    {runtime.label}
                  </span>
                  <button
                    type="button"
                    className="icon-btn settings-hover-action"
                    title={t("settings.java.openFolder")}
                    aria-label={t("settings.java.openFolder")}
                    onClick={() => void api.revealPath(runtime.path).catch(() => undefined)}
                  >
                    <FolderOpen size={14} aria-hidden="true" />
                  </button>
                  <button
                    type="button"
                    className="icon-btn settings-hover-action"
                    title={t("settings.java.uninstall")}
                    aria-label={t("settings.java.uninstall")}
                    onClick={() => void remove(runtime.path)}
                  >
                    <Trash2 size={14} aria-hidden="true" />
                  </button>
                </li>
              ))}
            </ul>
          )}
        </Field>
        <Field label={t("settings.java.downloadVersion")}>
          <div className="settings-row-inline">
            {downloadMajors.map((major) => {
              const present = majors.has(major);
              return (
                <button
                  key={major}
                  type="button"
                  className="btn btn-secondary btn-sm"
                  disabled={downloading !== null || present}
                  onClick={() => void download(major)}
                >
                  {downloading === major && <Loader2 size={14} className="spin" aria-hidden="true" />}
                  {t("settings.java.javaN", { n: major })}
                  {present ? " ✓" : ""}
                </button>
              );
            })}
          </div>
        </Field>
        <p className="settings-note">{t("settings.java.temurin")}</p>
      </Section>
    </TwoColumnLayout>
  );
}
