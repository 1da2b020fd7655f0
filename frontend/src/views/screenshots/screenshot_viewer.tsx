// The full-window viewer of one entry of the shown list: its large picture, its facts, star,
// copy, open and delete, and previous and next with wrap-around (also by the arrow keys).
import { useState } from "react";
import { createPortal } from "react-dom";
import { formatBytes } from "../../api/format_bytes";
import { useFocusLayer } from "../../components/focus_layer";
import { useDelayedClose } from "../../components/widgets";
import { useLocale } from "../../i18n";
import { shotTime, type ScreenshotEntry } from "./screenshot_rules";
import { ShotViewerBar } from "./shot_viewer_bar";
import { ShotViewerStage } from "./shot_viewer_stage";
import { useCopyImage } from "./use_copy_image";
import { useThumbnail } from "./use_thumbnail";
import { useViewerKeys } from "./use_viewer_keys";

export interface ScreenshotViewerProps {
  entry: ScreenshotEntry;
  /** The entry's place in the shown list, from 0. */
  position: number;
  count: number;
  onStep: (step: number) => void;
  onClose: () => void;
  onStar: (entry: ScreenshotEntry) => void;
  onDelete: (entry: ScreenshotEntry) => void;
  onOpenFile: (entry: ScreenshotEntry) => void;
}

export function ScreenshotViewer({ entry, position, count, onStep, onClose, onStar, onDelete, onOpenFile }: ScreenshotViewerProps) {
  const locale = useLocale();
  const { closing, close } = useDelayedClose(onClose);
  const thumb = useThumbnail(entry.path, true);
  // The loaded and broken states belong to one picture: a step starts them over.
  const [loaded, setLoaded] = useState<string | null>(null);
  const [broken, setBroken] = useState<string | null>(null);
  const layerRef = useFocusLayer("dialog");
  useViewerKeys(close, onStep);
  const { copied, copy } = useCopyImage(entry.path);

  const failed = thumb.failed || (thumb.url !== null && broken === thumb.url);
  const shown = thumb.url !== null && loaded === thumb.url;
  const facts = [shotTime(entry.modified, locale), formatBytes(entry.size, locale), `${position + 1}/${count}`].join(" · ");

  return createPortal(
    <div
      ref={layerRef}
      className={closing ? "shot-viewer fade-out" : "shot-viewer fade-in"}
      role="dialog"
      aria-modal="true"
      aria-label={entry.name}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget || (event.target as HTMLElement).classList.contains("shot-viewer-stage")) close();
      }}
    >
      <ShotViewerBar
        entry={entry}
        facts={facts}
        copied={copied}
        onStar={() => onStar(entry)}
        onCopy={copy}
        onOpenFile={() => onOpenFile(entry)}
        onDelete={() => onDelete(entry)}
        onClose={close}
      />
      <ShotViewerStage
        name={entry.name}
        url={thumb.url}
        failed={failed}
        shown={shown}
        count={count}
        onLoad={() => setLoaded(thumb.url)}
        onError={() => setBroken(thumb.url)}
        onStep={onStep}
      />
    </div>,
    document.body,
  );
}
