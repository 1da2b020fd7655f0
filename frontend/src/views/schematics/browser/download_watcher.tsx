// The download watcher: the one provider that only lets signed-in users download sends the user to
// its page, and this dialog watches the download folders until the file arrives, then imports it.
import { X } from "lucide-react";
import { useId } from "react";
import { defaultDownloadDir } from "../../../api/app";
import { getSettings } from "../../../api/instances";
import type { LauncherSettings } from "../../../api/types";
import { FrameDialog } from "../../../components/frame_dialog";
import { useDelayedClose } from "../../../components/widgets";
import { useT } from "../../../i18n";
import { useLightTheme } from "../../content/add_content/use_light_theme";
import { providerAccentStyle } from "../providers";
import { watchedProvider } from "./schematic_browser_rules";
import { useDownloadWatcher, type WatchTarget } from "./use_download_watcher";
import { WatcherAsk, WatcherWatching } from "./watcher_steps";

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

export function DownloadWatcherDialog({ instanceId, target, onClose, onImported, onSaveSettings }: DownloadWatcherDialogProps) {
  const t = useT();
  const titleId = useId();
  const light = useLightTheme();
  const { closing, close } = useDelayedClose(onClose);
  const { ready, view, openPage, proceed, addFolder, chooseFile } = useDownloadWatcher({
    instanceId,
    target,
    watchFolders,
    onImported,
    close,
    onSaveSettings,
  });
  const { folders, watching, importing } = view;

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
          <WatcherAsk
            pageUrl={target.pageUrl}
            ready={ready}
            importing={importing}
            onCancel={close}
            onChooseFile={() => void chooseFile()}
            onProceed={() => void proceed()}
          />
        ) : (
          <WatcherWatching
            title={target.title}
            pageUrl={target.pageUrl}
            folders={folders}
            importing={importing}
            onAddFolder={() => void addFolder()}
            onChooseFile={() => void chooseFile()}
            onOpenPage={openPage}
          />
        )}
      </div>
    </FrameDialog>
  );
}
