// The download watcher's work for its dialog: one watcher for the dialog's life, opened on the
// folders to watch and closed with the dialog, and the dialog's steps: the provider's page, a
// folder added (and saved to the settings), a file chosen by hand.
import { useEffect, useReducer, useRef, useState } from "react";
import { failureText } from "../../../api/failure_text";
import { importSchematic, scanSchematicDownloads } from "../../../api/schematics";
import { openExternal, pickFolder, pickSchematicFile } from "../../../api/shell";
import type { LauncherSettings } from "../../../api/types";
import { toast } from "../../../components/toasts";
import { useT } from "../../../i18n";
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

export interface DownloadWatcherInput {
  instanceId: string;
  target: WatchTarget;
  /** The folders to watch, once known. */
  watchFolders: () => Promise<string[]>;
  onImported(): void;
  close(): void;
  onSaveSettings(partial: Partial<LauncherSettings>): void;
}

export function useDownloadWatcher({ instanceId, target, watchFolders, onImported, close, onSaveSettings }: DownloadWatcherInput) {
  const t = useT();
  const [, redraw] = useReducer((count: number) => count + 1, 0);
  const [ready, setReady] = useState(false);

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

  return { ready, view: watcher.view(), openPage, proceed, addFolder, chooseFile };
}
