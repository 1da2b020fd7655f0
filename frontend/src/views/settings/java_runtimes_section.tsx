// The Java tab's runtimes section: the system Java, the downloaded runtimes with their folder and
// uninstall buttons, and a download button per offered major version.
import { FolderOpen, Loader2, Trash2 } from "lucide-react";
import * as api from "../../api";
import { Field, InfoRow, Section, Skeleton } from "../../components/widgets";
import { useT } from "../../i18n";
import { downloadMajors, type RuntimeChoice, type JavaStatus } from "./java_data";

export function JavaRuntimesSection(props: {
  /** Null until first listed. */
  runtimes: RuntimeChoice[] | null;
  status: JavaStatus | null;
  statusLoading: boolean;
  /** The major version downloading now, if any. */
  downloading: number | null;
  onDownload: (major: number) => void;
  onRemove: (path: string) => void;
}) {
  const { runtimes, status, downloading } = props;
  const t = useT();
  const systemText = status?.system
    ? (status.system.version ?? t("settings.java.javaN", { n: status.system.major ?? "?" }))
    : t("settings.java.notFound");
  const majors = new Set((runtimes ?? []).map((runtime) => runtime.major));

  return (
    <Section title={t("settings.java.runtimesTitle")}>
      <InfoRow label={t("settings.java.systemJava")} value={props.statusLoading && status === null ? <Skeleton className="settings-skeleton-value" /> : systemText} />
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
                  onClick={() => props.onRemove(runtime.path)}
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
                onClick={() => props.onDownload(major)}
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
  );
}
