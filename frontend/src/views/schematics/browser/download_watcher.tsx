// The download watcher: the one provider that only lets signed-in users download sends the user to
// its page, and this dialog watches the download folders until the file arrives, then imports it.
import { FileUp, FolderOpen, FolderPlus, X } from "lucide-react";
import { useEffect, useId, useReducer, useRef, useState } from "react";
import { defaultDownloadDir } from "../../../api/app";
import { getSettings } from "../../../api/instances";
import { importSchematic, scanSchematicDownloads } from "../../../api/schematics";
import { openExternal, pickFolder, pickSchematicFile } from "../../../api/shell";
import type { LauncherSettings } from "../../../api/types";
import { Spinner } from "../../../components/browse";
import { FrameDialog } from "../../../components/frame_dialog";
import { toast } from "../../../components/toasts";
import { useDelayedClose } from "../../../components/widgets";
import { useT } from "../../../i18n";
import { failureText } from "../../../api/failure_text";
import { useLightTheme } from "../../content/add_content/use_light_theme";
import { providerAccentStyle } from "../providers";
import { watchedProvider } from "./schematic_browser_rules";
import { DownloadWatcher } from "./download_watcher_rules";
import { runSchematicTransfer } from "./schematic_transfer";

export interface WatchTarget {
  /** The schematic's id at the provider. */
  id: string;
  title: string;
  /** Null when the provider's site is not configured: the page buttons stay disabled. */
  pageUrl: string | null;
  format: string;
}

export interface DownloadWatcherDialogProps {
  instanceId: string;
  target: WatchTarget;
  onClose(): void;
  /** After a successful import, before the dialog closes. */
  onImported(): void;
  onSaveSettings(partial: Partial<LauncherSettings>): void;
}

/** The stored folders (an empty one is none), else the system's download folder alone, else none. */
export async function watchFolders(): Promise<string[]> {
  try {
    const stored = (await getSettings()).manual_download_folders.filter((folder) => folder !== "");
    if (stored.length > 0) return stored;
  } catch {
    // Unreadable settings: the same fallback as an empty list.
  }
  try {
    const folder = await defaultDownloadDir();
    return folder ? [folder] : [];
  } catch {
    return [];
  }
}

const folderName = (path: string) => path.replace(/[\\/]+$/, "").split(/[\\/]/).pop() || path;

export function DownloadWatcherDialog({ instanceId, target, onClose, onImported, onSaveSettings }: DownloadWatcherDialogProps) {
  const t = useT();
  const titleId = useId();
  const light = useLightTheme();
  const [, redraw] = useReducer((count: number) => count + 1, 0);
  const [ready, setReady] = useState(false);
  const { closing, close } = useDelayedClose(onClose);

  // The watcher's records must outlive every render; its callbacks read the latest props.
  const latest = useRef({ onImported, close, t });
  latest.current = { onImported, close, t };
  const [watcher] = useState(
    () =>
      new DownloadWatcher({
        scan: (folders) => scanSchematicDownloads(folders),
        importFile: (path) =>
          runSchematicTransfer(
            target.title,
            (operationId) => importSchematic(instanceId, path, watchedProvider, target.id, target.format, operationId),
            latest.current.t,
          ),
        onImported: () => {
          toast(latest.current.t("schematics.imported"), "success");
          latest.current.onImported();
          latest.current.close();
        },
        onGaveUp: () => toast(latest.current.t("schematics.importFailed"), "error"),
        onChange: redraw,
      }),
  );

  useEffect(() => {
    let current = true;
    watcher.open();
    void watchFolders().then((folders) => {
      if (!current) return;
      watcher.setFolders(folders);
      setReady(true);
    });
    return () => {
      current = false;
      watcher.close();
    };
  }, [watcher]);

  const { folders, watching, importing } = watcher.view();

  const openPage = () => {
    if (target.pageUrl) void openExternal(target.pageUrl).catch((failure: unknown) => toast(failureText(failure), "error"));
  };
  const proceed = async () => {
    await watcher.start();
    openPage();
  };
  const addFolder = async () => {
    let folder: string | null = null;
    try {
      folder = await pickFolder();
    } catch (failure) {
      toast(failureText(failure), "error");
    }
    if (!folder) return;
    const next = await watcher.addFolder(folder);
    if (next) onSaveSettings({ manual_download_folders: next });
  };
  const chooseFile = async () => {
    let path: string | null = null;
    try {
      path = await pickSchematicFile();
    } catch (failure) {
      toast(failureText(failure), "error");
    }
    if (path) void watcher.importPath(path);
  };

  const dismiss = importing ? undefined : close;
  return (
    <FrameDialog closing={closing} onDismiss={dismiss} labelledBy={titleId} width={520}>
      <div className="schematic-watcher" style={providerAccentStyle(watchedProvider, light)} data-source={watchedProvider}>
        <div className="dialog-head">
          <h2 id={titleId} className="dialog-title">
            {watching ? t("schematics.minecraftWatchingTitle") : t("schematics.minecraftAccountTitle")}
          </h2>
          <button
            type="button"
            className="icon-btn"
            title={t("common.close")}
            aria-label={t("common.close")}
            disabled={importing}
            onClick={close}
          >
            <X size={16} aria-hidden="true" />
          </button>
        </div>
        {!watching ? (
          <>
            <p className="schematic-watcher-text">{t("schematics.minecraftAccountBody")}</p>
            <div className="dialog-actions">
              <button type="button" className="btn btn-secondary" onClick={close}>
                {t("common.cancel")}
              </button>
              {/* Without the site's address there is no page to watch for: a file can still be chosen. */}
              {!target.pageUrl && (
                <button type="button" className="btn btn-secondary" disabled={!ready || importing} onClick={() => void chooseFile()}>
                  <FileUp size={14} aria-hidden="true" />
                  {t("schematics.chooseFile")}
                </button>
              )}
              <button type="button" className="btn btn-primary" disabled={!ready || !target.pageUrl} onClick={() => void proceed()}>
                {t("schematics.openDownloadPage")}
              </button>
            </div>
          </>
        ) : (
          <>
            <p className="schematic-watcher-text">{t("schematics.minecraftWatchingBody", { title: target.title })}</p>
            <div className="schematic-watcher-box">
              <div className="schematic-watcher-heading">{t("schematics.watchFolders")}</div>
              {folders.length === 0 ? (
                <div className="text-muted">{t("schematics.noWatchFolders")}</div>
              ) : (
                <ul className="schematic-watcher-folders">
                  {folders.map((folder) => (
                    <li key={folder} title={folder}>
                      <FolderOpen size={14} aria-hidden="true" />
                      <span>{folderName(folder)}</span>
                    </li>
                  ))}
                </ul>
              )}
              <div className="schematic-watcher-tools">
                <button type="button" className="btn btn-secondary btn-sm" onClick={() => void addFolder()}>
                  <FolderPlus size={14} aria-hidden="true" />
                  {t("schematics.addFolder")}
                </button>
                <button type="button" className="btn btn-secondary btn-sm" disabled={importing} onClick={() => void chooseFile()}>
                  <FileUp size={14} aria-hidden="true" />
                  {t("schematics.chooseFile")}
                </button>
              </div>
            </div>
            <div className="dialog-actions schematic-watcher-foot">
              <span className="schematic-watcher-status text-muted" role="status">
                <Spinner size={14} />
                {importing ? t("schematics.importing") : t("schematics.watching")}
              </span>
              <button type="button" className="btn btn-secondary" disabled={!target.pageUrl} onClick={openPage}>
                {t("schematics.reopenDownloadPage")}
              </button>
            </div>
          </>
        )}
      </div>
    </FrameDialog>
  );
}
