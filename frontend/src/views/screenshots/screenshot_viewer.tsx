// The full-window viewer of one entry of the shown list: its large picture, its facts, star,
// copy, open and delete, and previous and next with wrap-around (also by the arrow keys).
import { Check, ChevronLeft, ChevronRight, Copy, ExternalLink, Image as ImageIcon, Loader2, Star, Trash2, X } from "lucide-react";
import { useEffect, useRef, useState } from "react";
import { createPortal } from "react-dom";
import { formatBytes } from "../../api/format_bytes";
import { copyImage, fileSrc } from "../../api/shell";
import { useFocusLayer } from "../../components/focus_layer";
import { toast } from "../../components/toasts";
import { useDelayedClose } from "../../components/widgets";
import { useLocale, useT } from "../../i18n";
import { shotTime, type ScreenshotEntry } from "./screenshot_rules";
import { useThumbnail } from "./use_thumbnail";

/** How long "Copied" stands after a copy. */
export const copiedFor = 1500;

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

const typing = (target: EventTarget | null) =>
  target instanceof HTMLElement && (target.isContentEditable || ["INPUT", "TEXTAREA", "SELECT"].includes(target.tagName));

export function ScreenshotViewer({ entry, position, count, onStep, onClose, onStar, onDelete, onOpenFile }: ScreenshotViewerProps) {
  const t = useT();
  const locale = useLocale();
  const { closing, close } = useDelayedClose(onClose);
  const thumb = useThumbnail(entry.path, true);
  // The loaded and broken states belong to one picture: a step starts them over.
  const [loaded, setLoaded] = useState<string | null>(null);
  const [broken, setBroken] = useState<string | null>(null);
  const [copied, setCopied] = useState(false);
  const copiedTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const layerRef = useFocusLayer("dialog");

  const keys = useRef({ close, onStep });
  keys.current = { close, onStep };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (typing(event.target)) return;
      if (event.key === "Escape") {
        event.stopPropagation();
        keys.current.close();
      } else if (event.key === "ArrowLeft") {
        event.preventDefault();
        keys.current.onStep(-1);
      } else if (event.key === "ArrowRight") {
        event.preventDefault();
        keys.current.onStep(1);
      }
    };
    document.addEventListener("keydown", onKey);
    return () => document.removeEventListener("keydown", onKey);
  }, []);
  useEffect(
    () => () => {
      if (copiedTimer.current !== null) clearTimeout(copiedTimer.current);
    },
    [],
  );

  // Straight from the click: the clipboard write must count as part of it.
  const copy = () => {
    void copyImage(fileSrc(entry.path)).then((written) => {
      if (!written) {
        toast(t("screenshots.copyFailed"), "error");
        return;
      }
      toast(t("screenshots.copiedToast"), "success");
      setCopied(true);
      if (copiedTimer.current !== null) clearTimeout(copiedTimer.current);
      copiedTimer.current = setTimeout(() => {
        copiedTimer.current = null;
        setCopied(false);
      }, copiedFor);
    });
  };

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
      <div className="shot-viewer-bar">
        <div className="shot-viewer-title">
          <div className="shot-viewer-name font-mc">{entry.name}</div>
          <div className="shot-viewer-facts">{facts}</div>
        </div>
        <div className="shot-viewer-actions">
          <button type="button" className={entry.starred ? "btn btn-sm btn-secondary starred" : "btn btn-sm btn-secondary"} aria-pressed={entry.starred} onClick={() => onStar(entry)}>
            <Star size={14} fill={entry.starred ? "currentColor" : "none"} aria-hidden="true" />
            {entry.starred ? t("screenshots.starred") : t("ui.star")}
          </button>
          <button type="button" className="btn btn-sm btn-secondary" onClick={copy}>
            {copied ? <Check size={14} aria-hidden="true" /> : <Copy size={14} aria-hidden="true" />}
            {copied ? t("screenshots.copiedLabel") : t("screenshots.copy")}
          </button>
          <button type="button" className="btn btn-sm btn-secondary" title={t("screenshots.openTitle")} onClick={() => onOpenFile(entry)}>
            <ExternalLink size={14} aria-hidden="true" />
            {t("screenshots.open")}
          </button>
          <button type="button" className="btn btn-sm btn-danger" onClick={() => onDelete(entry)}>
            <Trash2 size={14} aria-hidden="true" />
            {t("common.delete")}
          </button>
          <button type="button" className="btn btn-sm btn-ghost shot-viewer-close" title={t("common.close")} aria-label={t("common.close")} onClick={close}>
            <X size={16} aria-hidden="true" />
          </button>
        </div>
      </div>
      <div className="shot-viewer-stage">
        {failed ? (
          <div className="shot-viewer-failed">
            <ImageIcon size={40} aria-hidden="true" />
            <span>{t("screenshots.loadFailed")}</span>
          </div>
        ) : (
          <>
            {!shown && <Loader2 size={28} className="spin shot-viewer-spinner" aria-hidden="true" />}
            {thumb.url !== null && (
              <img
                key={thumb.url}
                className={shown ? "shot-viewer-img loaded" : "shot-viewer-img"}
                src={thumb.url}
                alt={entry.name}
                draggable={false}
                onLoad={() => setLoaded(thumb.url)}
                onError={() => setBroken(thumb.url)}
              />
            )}
          </>
        )}
        {count > 1 && (
          <>
            <button type="button" className="shot-viewer-step prev" aria-label={t("schematics.previousImage")} onClick={() => onStep(-1)}>
              <ChevronLeft size={22} aria-hidden="true" />
            </button>
            <button type="button" className="shot-viewer-step next" aria-label={t("schematics.nextImage")} onClick={() => onStep(1)}>
              <ChevronRight size={22} aria-hidden="true" />
            </button>
          </>
        )}
      </div>
    </div>,
    document.body,
  );
}
