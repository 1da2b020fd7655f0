// A schematic's gallery over the whole window. Its keys are taken before any dialog's, so Escape
// closes only the viewer.
import { ChevronLeft, ChevronRight, X } from "lucide-react";
import { useEffect, useState } from "react";
import { createPortal } from "react-dom";
import { Spinner } from "../../../components/browse";
import { useFocusLayer } from "../../../components/focus_layer";
import { useDelayedClose } from "../../../components/widgets";
import { useT } from "../../../i18n";

export interface PictureViewerProps {
  pictures: readonly string[];
  start: number;
  onClose(): void;
}

export function PictureViewer({ pictures, start, onClose }: PictureViewerProps) {
  const t = useT();
  const { closing, close } = useDelayedClose(onClose);
  const [index, setIndex] = useState(start);
  const [shown, setShown] = useState<{ index: number; state: "loading" | "loaded" | "failed" }>({ index: start, state: "loading" });
  const state = shown.index === index ? shown.state : "loading";
  const count = pictures.length;
  const layerRef = useFocusLayer("top");
  const step = (by: number) => setIndex((now) => (now + by + count) % count);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === "Escape") close();
      else if (event.key === "ArrowLeft" && count > 1) step(-1);
      else if (event.key === "ArrowRight" && count > 1) step(1);
      else return;
      event.preventDefault();
      event.stopImmediatePropagation();
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
    // `step` only reads `count`.
  });

  return createPortal(
    <div
      ref={layerRef}
      className={`schematic-viewer ${closing ? "modal-overlay-out" : "modal-overlay"}`}
      role="dialog"
      aria-modal="true"
      aria-label={t("schematics.gallery")}
      onMouseDown={(event) => {
        if (event.target === event.currentTarget) close();
      }}
    >
      <div className="schematic-viewer-top">
        <span>{t("schematics.gallery")}</span>
        <span className="text-muted">{`${index + 1} / ${count}`}</span>
        <button type="button" className="icon-btn" title={t("schematics.closeImage")} aria-label={t("schematics.closeImage")} onClick={close}>
          <X size={18} aria-hidden="true" />
        </button>
      </div>
      {count > 1 && (
        <button
          type="button"
          className="icon-btn schematic-viewer-step previous"
          title={t("schematics.previousImage")}
          aria-label={t("schematics.previousImage")}
          onClick={() => step(-1)}
        >
          <ChevronLeft size={24} aria-hidden="true" />
        </button>
      )}
      <div className="schematic-viewer-picture">
        {state === "loading" && <Spinner size={24} />}
        {state === "failed" ? (
          <div className="text-muted">{t("screenshots.loadFailed")}</div>
        ) : (
          <img
            key={index}
            src={pictures[index]}
            alt=""
            className={state === "loaded" ? "loaded" : undefined}
            onLoad={() => setShown({ index, state: "loaded" })}
            onError={() => setShown({ index, state: "failed" })}
          />
        )}
      </div>
      {count > 1 && (
        <button
          type="button"
          className="icon-btn schematic-viewer-step next"
          title={t("schematics.nextImage")}
          aria-label={t("schematics.nextImage")}
          onClick={() => step(1)}
        >
          <ChevronRight size={24} aria-hidden="true" />
        </button>
      )}
    </div>,
    document.body,
  );
}
